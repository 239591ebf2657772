# Profile-guided optimisation of the script parse (GCC, optimised trees without sanitizers).
#
# The libraries a parse runs through (the model, the script lexer and grammar, the store builder) are
# first built instrumented in a training tree inside this one (pgo-training). Its trainer parses the
# test fixtures' scripts and a large generated script, and the counts it leaves in pgo-profile tell
# GCC which branches the parse takes when it compiles those libraries here. Each object's counts are
# filed under its path relative to its own tree, so the two trees find the same file. A change to
# those libraries retrains them.
option(TRAMVIK_PGO "Optimise the script parse from a profile of the test scripts (GCC Release/RelWithDebInfo)" ON)
set(TRAMVIK_PGO_TRAINING OFF CACHE BOOL "Internal: this tree is the instrumented training tree")
set(TRAMVIK_PGO_PROFILE_DIR "" CACHE PATH "Internal: where the training tree's counts go")
mark_as_advanced(TRAMVIK_PGO_TRAINING TRAMVIK_PGO_PROFILE_DIR)

set(tramvik_pgo_mode "")
if(TRAMVIK_PGO_TRAINING)
  set(tramvik_pgo_mode generate)
elseif(TRAMVIK_PGO AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT TRAMVIK_SANITIZE AND NOT TRAMVIK_FUZZ
       AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$")
  set(tramvik_pgo_mode use)
endif()

if(tramvik_pgo_mode STREQUAL "use")
  include(ExternalProject)
  set(tramvik_pgo_profile ${CMAKE_BINARY_DIR}/pgo-profile)
  set(tramvik_pgo_stamp ${tramvik_pgo_profile}/trained.stamp)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" tramvik_pgo_config)
  # The training tree is built with the same compilers and flags; only the parse's libraries and the
  # trainer are built there. Its build runs on every build and does nothing while they are unchanged.
  # Its own build tool takes as many jobs as the machine has cores; CMAKE_BUILD_PARALLEL_LEVEL in the
  # environment bounds it, as it bounds `cmake --build` everywhere.
  ExternalProject_Add(tramvik_pgo_training
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/pgo-training
    CMAKE_GENERATOR ${CMAKE_GENERATOR}
    CMAKE_ARGS
      -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
      -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
      -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
      -DCMAKE_C_FLAGS=${CMAKE_C_FLAGS}
      -DCMAKE_CXX_FLAGS=${CMAKE_CXX_FLAGS}
      -DCMAKE_C_FLAGS_${tramvik_pgo_config}=${CMAKE_C_FLAGS_${tramvik_pgo_config}}
      -DCMAKE_CXX_FLAGS_${tramvik_pgo_config}=${CMAKE_CXX_FLAGS_${tramvik_pgo_config}}
      -DTRAMVIK_PGO_TRAINING=ON
      -DTRAMVIK_PGO_PROFILE_DIR=${tramvik_pgo_profile}
      -DTRAMVIK_GUI=OFF
      -DTRAMVIK_TESTS=OFF
      -DTRAMVIK_LTO=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target tramvik_pgo_profile
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${tramvik_pgo_stamp}
    INSTALL_COMMAND ""
    STEP_TARGETS build)
  # The grammar and scanner sources are generated into each tree, so their functions' file names differ
  # between the trees although their code is the same: functions are known by their number in their
  # source (not by a hash that takes in the file name), and GCC is told that the names may differ.
  set(tramvik_pgo_flags -fprofile-use=${tramvik_pgo_profile} -fprofile-prefix-path=${CMAKE_BINARY_DIR}
                        --param=profile-func-internal-id=1 -fprofile-partial-training -Wno-missing-profile
                        -Wno-coverage-mismatch)
elseif(tramvik_pgo_mode STREQUAL "generate")
  set(tramvik_pgo_flags -fprofile-generate=${TRAMVIK_PGO_PROFILE_DIR} -fprofile-update=single
                        -fprofile-prefix-path=${CMAKE_BINARY_DIR} --param=profile-func-internal-id=1)
endif()

# Builds the parse's libraries from the profile (or instrumented, in the training tree).
function(tramvik_profile_guided)
  if(NOT tramvik_pgo_mode)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE ${tramvik_pgo_flags})
    if(tramvik_pgo_mode STREQUAL "use")
      add_dependencies(${target} tramvik_pgo_training)
      get_target_property(srcs ${target} SOURCES)
      get_target_property(dir ${target} SOURCE_DIR)
      set_property(SOURCE ${srcs} DIRECTORY ${dir} APPEND PROPERTY OBJECT_DEPENDS ${tramvik_pgo_stamp})
    endif()
  endforeach()
  if(tramvik_pgo_mode STREQUAL "generate")
    # The trainer parses every script of the test fixtures, many times over, with the default context.
    # The fixtures are small and full of rare constructs; a large script of the common statements
    # (string tables, dialogs, menus: what a real product's scripts are mostly made of), written by the
    # benchmark's generator, is parsed as well, so that the profile also holds the parse's common path
    # and the path of a script large enough to be read through a file of its own. Its few parses weigh
    # about as much as the fixtures' many rounds.
    file(GLOB_RECURSE scripts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fixtures/*.rc
         ${CMAKE_SOURCE_DIR}/tests/fixtures/*.dlg)
    add_executable(tramvik_pgo_trainer ${CMAKE_SOURCE_DIR}/tests/parsing/bench/pgotrainer.cpp)
    target_link_libraries(tramvik_pgo_trainer PRIVATE ${ARGN})
    target_link_options(tramvik_pgo_trainer PRIVATE -fprofile-generate)
    add_executable(tramvik_pgo_genscript ${CMAKE_SOURCE_DIR}/tests/parsing/bench/genscript.cpp)
    set(large_script ${CMAKE_BINARY_DIR}/pgo-large-script.rc)
    set(large_rounds 3)
    set(stamp ${TRAMVIK_PGO_PROFILE_DIR}/trained.stamp)
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${TRAMVIK_PGO_PROFILE_DIR}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${TRAMVIK_PGO_PROFILE_DIR}
      COMMAND tramvik_pgo_genscript ${large_script}
      COMMAND tramvik_pgo_trainer 40 ${scripts}
      COMMAND tramvik_pgo_trainer ${large_rounds} ${large_script}
      COMMAND ${CMAKE_COMMAND} -E rm -f ${large_script}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS tramvik_pgo_trainer tramvik_pgo_genscript ${scripts}
      COMMENT "Training the parse's profile on the test scripts and a large generated script"
      VERBATIM)
    add_custom_target(tramvik_pgo_profile DEPENDS ${stamp})
  endif()
endfunction()
