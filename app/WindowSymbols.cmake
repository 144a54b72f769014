# Writes a linker script that keeps in the vextral executable every symbol of its static libraries that
# the window module leaves for it to define. A static library gives an executable only the objects
# something in it references, and what only the window uses would otherwise be missing when the module
# loads; linking the libraries whole would bring in objects (and their libraries) no run needs.
#
#   cmake -DNM=<nm> -DMODULE=<module> -DOUTPUT=<linker script> -P WindowSymbols.cmake -- <static libraries>

set(libraries "")
set(listing FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(listing)
    list(APPEND libraries "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(listing TRUE)
  endif()
endforeach()
if(NOT NM OR NOT MODULE OR NOT OUTPUT OR NOT libraries)
  message(FATAL_ERROR "usage: cmake -DNM=<nm> -DMODULE=<module> -DOUTPUT=<file> -P WindowSymbols.cmake -- <libraries>")
endif()

# Symbol names of one nm listing in POSIX format ("name type value size" lines; archive members have
# "member:" lines of their own, which have no type and are left out).
function(symbols_of out)
  execute_process(COMMAND ${NM} --format=posix ${ARGN} OUTPUT_VARIABLE listing RESULT_VARIABLE failed ERROR_VARIABLE why)
  if(failed)
    message(FATAL_ERROR "${NM} ${ARGN}: ${why}")
  endif()
  string(REGEX MATCHALL "(^|\n)[^ \n]+ [A-Za-z]" lines "${listing}")
  list(TRANSFORM lines REPLACE "^\n?([^ ]+) .$" "\\1")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

symbols_of(needed --dynamic --undefined-only "${MODULE}")
symbols_of(defined --defined-only --extern-only ${libraries})
foreach(name IN LISTS defined)
  set("defined:${name}" TRUE)
endforeach()
set(kept "")
foreach(name IN LISTS needed)
  if(DEFINED "defined:${name}")
    string(APPEND kept "  ${name}\n")
  endif()
endforeach()

set(text "/* Written by app/WindowSymbols.cmake: what the window module uses of the engine, the game and the app. */\n")
if(kept)
  string(APPEND text "EXTERN(\n${kept})\n")
endif()
# Written only when it changes, so the executable is relinked only then.
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
