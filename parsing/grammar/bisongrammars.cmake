# The LALR grammars of the parsing layer, turned into C++ parsers by Bison at build time.
# Included from parsing/CMakeLists.txt after the parsing target exists.
find_package(BISON 3.8 REQUIRED)
set(grammar_gen ${CMAKE_BINARY_DIR}/generated/parsing)
file(MAKE_DIRECTORY ${grammar_gen})
target_include_directories(parsing PUBLIC ${CMAKE_BINARY_DIR}/generated)

# The expression evaluators of #if conditions and #define values. The reports (.output) list the rules
# with their numbers; the tests compare them with the production numbers the reduce actions use.
foreach(grammar condexpr hdefexpr)
  bison_target(${grammar} ${CMAKE_CURRENT_SOURCE_DIR}/grammar/${grammar}.y ${grammar_gen}/${grammar}.cpp
               DEFINES_FILE ${grammar_gen}/${grammar}.hpp
               COMPILE_FLAGS "-Wall -Werror --no-lines --report=all --report-file=${grammar_gen}/${grammar}.output")
  target_sources(parsing PRIVATE ${BISON_${grammar}_OUTPUTS})
endforeach()
set(TRAMVIK_GRAMMAR_REPORTS ${grammar_gen} CACHE INTERNAL "Folder of the grammar reports")
