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
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/platform/web/pre.js")
# Debian's Emscripten finds its JavaScript parser (acorn) only through NODE_PATH.
if(NOT DEFINED ENV{NODE_PATH} AND EXISTS /usr/share/nodejs/acorn)
  set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
endif()
