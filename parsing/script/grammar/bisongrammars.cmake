# The LALR grammars of the parsing layer, turned into C++ parsers by Bison at build time.
# Included from parsing/script/CMakeLists.txt after the parsing_script target exists.
find_package(BISON 3.8 REQUIRED)
set(grammar_gen ${CMAKE_BINARY_DIR}/generated/parsing/script)
file(MAKE_DIRECTORY ${grammar_gen})
target_include_directories(parsing_script PUBLIC ${CMAKE_BINARY_DIR}/generated)

# The expression evaluators of #if conditions and #define values. The reports (.output) list the rules
# with their numbers; the tests compare them with the production numbers the reduce actions use.
foreach(grammar condexpr hdefexpr)
  bison_target(${grammar} ${CMAKE_CURRENT_SOURCE_DIR}/grammar/${grammar}.y ${grammar_gen}/${grammar}.cpp
               DEFINES_FILE ${grammar_gen}/${grammar}.hpp
               COMPILE_FLAGS "-Wall -Werror --no-lines --report=states,itemsets,lookaheads,solved --report-file=${grammar_gen}/${grammar}.output")
  target_sources(parsing_script PRIVATE ${BISON_${grammar}_OUTPUTS})
endforeach()
set(TRAMVIK_GRAMMAR_REPORTS ${grammar_gen} CACHE INTERNAL "Folder of the grammar reports")

# The resource-script grammar: written from the production list and the token table, then run through
# Bison, whose conflict counts are checked against the pinned ones.
set(rc_sources ${CMAKE_CURRENT_SOURCE_DIR}/grammar)
add_custom_command(
  OUTPUT ${grammar_gen}/rcgrammar.y ${grammar_gen}/rcproductions.h
  COMMAND ${CMAKE_COMMAND} -DTOKENS=${rc_sources}/tokens.txt -DPRODUCTIONS=${rc_sources}/productions.txt
          -DTEMPLATE=${rc_sources}/rcgrammar.y.in -DOUT_Y=${grammar_gen}/rcgrammar.y
          -DOUT_H=${grammar_gen}/rcproductions.h -P ${rc_sources}/genrcgrammar.cmake
  DEPENDS ${rc_sources}/tokens.txt ${rc_sources}/productions.txt ${rc_sources}/rcgrammar.y.in
          ${rc_sources}/genrcgrammar.cmake
  COMMENT "Writing the resource-script grammar")
add_custom_command(
  OUTPUT ${grammar_gen}/rcgrammar.cpp ${grammar_gen}/rcgrammar.hpp ${grammar_gen}/rcgrammar.output
  COMMAND ${BISON_EXECUTABLE} -Wall -Wno-conflicts-sr -Wno-conflicts-rr -Werror --no-lines
          --report=states,itemsets,lookaheads,solved --report-file=${grammar_gen}/rcgrammar.output
          --defines=${grammar_gen}/rcgrammar.hpp -o ${grammar_gen}/rcgrammar.cpp ${grammar_gen}/rcgrammar.y
  COMMAND ${CMAKE_COMMAND} -DREPORT=${grammar_gen}/rcgrammar.output -DSHIFT_REDUCE=26 -DREDUCE_REDUCE=3
          -P ${rc_sources}/checkconflicts.cmake
  DEPENDS ${grammar_gen}/rcgrammar.y ${rc_sources}/checkconflicts.cmake
  COMMENT "Running Bison on the resource-script grammar")
set_source_files_properties(${grammar_gen}/rcgrammar.cpp PROPERTIES OBJECT_DEPENDS ${grammar_gen}/rctokens.h)
target_sources(parsing_script PRIVATE ${grammar_gen}/rcgrammar.cpp ${grammar_gen}/rcgrammar.hpp ${grammar_gen}/rcproductions.h)
