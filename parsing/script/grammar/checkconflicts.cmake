# Fails when Bison's report of a grammar shows other conflict counts than the pinned ones.
#   cmake -DREPORT=rcgrammar.output -DSHIFT_REDUCE=n -DREDUCE_REDUCE=m -P checkconflicts.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS "${REPORT}" lines REGEX "^State [0-9]+ conflicts:")
set(sr 0)
set(rr 0)
foreach(line IN LISTS lines)
  if(line MATCHES "([0-9]+) shift/reduce")
    math(EXPR sr "${sr} + ${CMAKE_MATCH_1}")
  endif()
  if(line MATCHES "([0-9]+) reduce/reduce")
    math(EXPR rr "${rr} + ${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT sr EQUAL SHIFT_REDUCE OR NOT rr EQUAL REDUCE_REDUCE)
  message(FATAL_ERROR "${REPORT}: ${sr} shift/reduce and ${rr} reduce/reduce conflicts; "
                      "${SHIFT_REDUCE} and ${REDUCE_REDUCE} expected (see parsing/script/grammar/CONFLICTS.md)")
endif()
