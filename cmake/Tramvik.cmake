# One library target per source folder. Sources are found by globbing the listed folders so that
# adding a file never needs an edit here.
function(tramvik_glob out pattern)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${pattern})
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The sources, and the headers, of the listed folders.
function(tramvik_sources out)
  tramvik_glob(files "*.cpp" ${ARGN})
  set(${out} ${files} PARENT_SCOPE)
endfunction()
function(tramvik_headers out)
  tramvik_glob(files "*.h" ${ARGN})
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Runs moc on a target. moc's own step only re-runs for the headers it scanned before, so when the
# target's file list changes the step is forced to run again (otherwise a Q_OBJECT class added to an
# existing build folder links without its meta-object code).
function(tramvik_automoc name srcs)
  string(REPLACE ";" "\n" listing "${srcs}")
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.txt)
  set(previous "")
  if(EXISTS ${list_file})
    file(READ ${list_file} previous)
  endif()
  if(NOT previous STREQUAL "${listing}\n")
    file(WRITE ${list_file} "${listing}\n")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
  endif()
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
endfunction()

# tramvik_library(name [QT] DIRS d1 d2 ... DEPS t1 t2 ...); QT runs moc on the target's Q_OBJECT classes.
# Folders of headers only give an interface target; a folder with no code at all is an error, so that
# no target stands for a subsystem that is not there.
function(tramvik_library name)
  cmake_parse_arguments(A "QT" "" "DIRS;DEPS" ${ARGN})
  if(NOT A_DIRS)
    set(A_DIRS .)
  endif()
  foreach(dir IN LISTS A_DIRS)
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      message(WARNING "tramvik_library(${name}): ${CMAKE_CURRENT_SOURCE_DIR}/${dir} does not exist; "
                      "no target is made (remove the call until the folder is written)")
      return()
    endif()
  endforeach()
  tramvik_sources(srcs ${A_DIRS})
  if(NOT srcs)
    tramvik_headers(hdrs ${A_DIRS})
    if(NOT hdrs OR A_QT)
      message(FATAL_ERROR "tramvik_library(${name}): no sources in ${A_DIRS} under ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    if(A_DEPS)
      target_link_libraries(${name} INTERFACE ${A_DEPS})
    endif()
    return()
  endif()
  if(A_QT)
    # moc reads the headers themselves, so a Q_OBJECT header added later is picked up too.
    tramvik_headers(hdrs ${A_DIRS})
    list(APPEND srcs ${hdrs})
  endif()
  add_library(${name} STATIC ${srcs})
  if(A_QT)
    tramvik_automoc(${name} "${srcs}")
    tramvik_precompile(${name} qtlib)
  else()
    tramvik_precompile(${name} lib)
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
endfunction()

# Precompiled headers (TRAMVIK_PCH): the standard headers for every target, Qt's for the Qt targets and
# GoogleTest's for the test programs. The targets of one kind compile with the same flags, so each kind's
# header is compiled once, in a small host target of its own, and every target of the kind reuses it (a
# copy per target took over 8 GB of disk in the two test trees). The test programs' hosts are made
# beside them, in tests/, where the test programs' own optimisation level is set.
#   kind  lib | qtlib | test | qttest
option(TRAMVIK_PCH "Precompile the common standard, Qt and GoogleTest headers" ON)
function(tramvik_precompile name kind)
  if(NOT TRAMVIK_PCH)
    return()
  endif()
  set(host tramvik_pch_${kind})
  if(NOT TARGET ${host})
    tramvik_precompile_host(${host} ${kind})
  endif()
  target_precompile_headers(${name} REUSE_FROM ${host})
endfunction()
function(tramvik_precompile_host host kind)
  set(headers ${CMAKE_SOURCE_DIR}/cmake/pch/std.h)
  if(kind MATCHES "^(test|qttest)$")
    list(APPEND headers ${CMAKE_SOURCE_DIR}/cmake/pch/gtest.h)
  endif()
  if(kind MATCHES "^qt")
    list(APPEND headers ${CMAKE_SOURCE_DIR}/cmake/pch/qt.h)
  endif()
  add_library(${host} OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch/host.cpp)
  target_precompile_headers(${host} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${headers}>")
  if(kind MATCHES "^qt")
    target_link_libraries(${host} PRIVATE Qt6::Widgets)
  endif()
  if(kind MATCHES "test$")
    target_link_libraries(${host} PRIVATE GTest::gtest)
    tramvik_test_options(${host})
    if(kind STREQUAL "test")
      # Compiled as the test programs are, position-independent for an executable.
      set_target_properties(${host} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
      target_compile_options(${host} PRIVATE -fPIE)
    endif()
  endif()
endfunction()

# In optimised trees the libraries under test are optimised as the program is; the test programs' own
# sources need not be, and compile in under half the time unoptimised (their run takes seconds).
function(tramvik_test_options name)
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$")
    target_compile_options(${name} PRIVATE -O0)
  endif()
endfunction()

# The test programs are compiled as unity builds: each batch of their sources is one translation unit,
# which parses the headers the sources share once. Helpers local to a test file therefore need names of
# their own (a copy of the same helper in two files belongs in tests/support).
option(TRAMVIK_UNITY "Compile the test programs in batches of sources (unity builds)" ON)
set(TRAMVIK_UNITY_BATCH 8 CACHE STRING "Sources per translation unit of the test programs' unity builds")

# tramvik_test(name [QT] DIR d [EXCLUDE file ...] DEPS ...): one GoogleTest program per test folder; the
# EXCLUDE files of the folder belong to a support library that several test programs link.
function(tramvik_test name)
  cmake_parse_arguments(A "QT" "DIR" "DEPS;ENV;EXCLUDE" ${ARGN})
  tramvik_sources(srcs ${A_DIR})
  foreach(file IN LISTS A_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR}/${file})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  if(TRAMVIK_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TRAMVIK_UNITY_BATCH})
    # A test fixture in a file's anonymous namespace is a base of its tests' classes; GCC warns about that
    # in every file of a batch but the first.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  if(A_QT)
    # Qt test programs share one QApplication set-up, compiled once for all of them.
    target_link_libraries(${name} PRIVATE tramvik_test_qtenv)
  endif()
  if(A_QT)
    tramvik_automoc(${name} "${srcs}")
    tramvik_precompile(${name} qttest)
  else()
    tramvik_precompile(${name} test)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  tramvik_test_options(${name})
  target_link_libraries(${name} PRIVATE ${A_DEPS} tramvik_test_support GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set(env "TRAMVIK_FIXTURES=${CMAKE_SOURCE_DIR}/tests/fixtures" "TRAMVIK_BUILD=${CMAKE_BINARY_DIR}"
          "QT_QPA_PLATFORM=offscreen" "WINEDEBUG=-all"
          "TRAMVIK_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/${name}" ${A_ENV})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 1200)
endfunction()

# The benchmarks (bench_*) measure optimised code: a sanitizer tree builds them only when asked for by
# name (cmake --build <tree> --target bench_store).
function(tramvik_benchmarks_on_request dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  list(FILTER targets INCLUDE REGEX "^bench_")
  if(targets)
    set_target_properties(${targets} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tramvik_benchmarks_on_request(${sub})
  endforeach()
endfunction()
