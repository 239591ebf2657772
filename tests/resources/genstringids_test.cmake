# Runs resources/genstringids.cmake on small string tables and checks what it writes or refuses.
#   cmake -DGENERATOR=genstringids.cmake -DWORK=<scratch folder> -P genstringids_test.cmake
cmake_minimum_required(VERSION 3.25)
set(failures 0)

# case name, "ok" or "refused", then the text of strings/a.txt with "|" between its lines
function(run_case name expect lines)
  set(dir ${WORK}/${name})
  file(REMOVE_RECURSE ${dir})
  string(REPLACE "|" "\n" text "${lines}")
  file(WRITE ${dir}/strings/a.txt "${text}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${dir} -DOUT=${dir}/stringids.h -P ${GENERATOR}
                  RESULT_VARIABLE rv OUTPUT_QUIET ERROR_QUIET)
  if(expect STREQUAL "ok" AND NOT rv EQUAL 0)
    message(SEND_ERROR "${name}: the generator refused a good table")
  elseif(expect STREQUAL "refused" AND rv EQUAL 0)
    message(SEND_ERROR "${name}: the generator accepted a bad table")
  endif()
  set(header "${dir}/stringids.h" PARENT_SCOPE)
endfunction()

run_case(comments_and_texts ok "# a comment|7\tIDS_SEVEN\tText; with a semicolon [and an open bracket|12\tIDS_TWELVE\tNote: ")
file(READ ${header} written)
foreach(expected "inline constexpr unsigned IDS_SEVEN = 7;" "inline constexpr unsigned IDS_TWELVE = 12;")
  string(FIND "${written}" "${expected}" at)
  if(at LESS 0)
    message(SEND_ERROR "comments_and_texts: \"${expected}\" is missing from the header")
  endif()
endforeach()
run_case(missing_name refused "7\tSeven")
run_case(lower_case_name refused "7\tIDS_seven\tSeven")
run_case(name_twice refused "7\tIDS_SAME\tSeven|8\tIDS_SAME\tEight")
