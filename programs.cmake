# The programs, written once: the build, the install (desktop entries, icons),
# the browser page and the tools all read this list.
#
#   name | title | one-line description | icon paper | icon ink | second build of
#
# A first build lives in games/<name>/ and builds <name>_core (its rules
# without a screen) with add_game_core; a second build has its first's folder.
set(DOSGAMES_PROGRAMS
  "talven|TALVEN|International draughts with four rule sets on a resizable board.|#0000AA|#FFFF55|"
  "talven2|TALVEN 2|The second build of TALVEN.|#0000AA|#55FFFF|talven"
  "quarn|QUARN|Draughts on boards of any size and corner shape, with Kamikazi and King Race.|#AA0000|#FFFF55|"
  "tornix|TORNIX|Reversi on square boards of 4 to 19 squares with sixteen corner shapes, and its game files.|#00AA00|#FFFFFF|"
  "belmor|BELMOR|Five in a row, where a stone goes only next to both a white and a black stone.|#AA5500|#FFFFFF|"
  "summet|SUMMET|Number capture on a grid: one side takes from the row, the other from the column.|#00AAAA|#FFFFFF|"
  "summet2|SUMMET 2|The second build of SUMMET.|#00AAAA|#FFFF55|summet"
  "zorb|CAPTAIN ZORB|A turn-based maze of twelve levels with aliens, zombies, traps and keys.|#000000|#55FF55|"
  "zorb2|CAPTAIN ZORB 2|The second build of CAPTAIN ZORB.|#000000|#FF55FF|zorb"
  "pelton|PELTON|A one-button bombing game over a valley of numbered targets.|#0000AA|#FF5555|"
  "genola|GENOLA|Pictures drawn by a one-dimensional cellular automaton named by a seed.|#000000|#FFFF55|")

# dosgames_program_fields(ENTRY PREFIX): PREFIX_NAME, _TITLE, _LINE, _PAPER,
# _INK and _FIRST (the first build's name; the program's own for a first build).
function(dosgames_program_fields entry prefix)
  string(REPLACE "|" ";" fields "${entry}")
  list(APPEND fields "")  # an empty last field survives the split
  list(GET fields 0 name)
  list(GET fields 5 first)
  if(first STREQUAL "")
    set(first ${name})
  endif()
  set(${prefix}_NAME ${name} PARENT_SCOPE)
  set(${prefix}_FIRST ${first} PARENT_SCOPE)
  set(index 1)
  foreach(field TITLE LINE PAPER INK)
    list(GET fields ${index} value)
    set(${prefix}_${field} "${value}" PARENT_SCOPE)
    math(EXPR index "${index} + 1")
  endforeach()
endfunction()

# The first builds, in the list's order: the folders of games/.
set(DOSGAMES_FIRST_BUILDS "")
foreach(entry ${DOSGAMES_PROGRAMS})
  dosgames_program_fields("${entry}" p)
  if(p_NAME STREQUAL p_FIRST)
    list(APPEND DOSGAMES_FIRST_BUILDS ${p_NAME})
  endif()
endforeach()
