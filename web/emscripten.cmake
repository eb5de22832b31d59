# Compile and link options of the browser build.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "DOSGAMES_WEB needs the Emscripten toolchain: emcmake cmake -S . -B build-web -DDOSGAMES_WEB=ON")
endif()
set(DOSGAMES_SITE ${CMAKE_BINARY_DIR}/site)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${DOSGAMES_SITE})
# The programs leave their loops by exceptions; Asyncify lets their waits
# yield to the browser.
add_compile_options(-fexceptions)
add_link_options(
  -fexceptions
  "SHELL:-s ASYNCIFY=1"
  "SHELL:-s ASYNCIFY_STACK_SIZE=1048576"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=33554432"
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s FORCE_FILESYSTEM=1"
  -lidbfs.js
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/platform/web/pre.js")
