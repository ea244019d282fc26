# qz_library(<name> <sources...> [DEPS <libs...>])
# One static library per folder; headers are included by their path from the root.
function(qz_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# qz_test(<name> <sources...> [ATSPI] DEPS <libs...>)
# A GoogleTest executable registered with CTest. Tests run with QZ_TEST_DATA pointing at tests/.
# ATSPI: its tests walk windows over the accessibility bus, which takes long on a loaded machine:
# each counts as two processors, so that `ctest -j` leaves them room, and at most two run at once
# (two locks, the programs taking them in turn). They are the longest chain of the run: they start
# first, then the other window tests, so that none of them is left running alone at the end.
function(qz_test name)
  cmake_parse_arguments(ARG "ATSPI" "" "DEPS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    QZ_TEST_DATA="${PROJECT_SOURCE_DIR}/tests"
    QZ_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QZ_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(ARG_ATSPI)
    get_property(turno GLOBAL PROPERTY QZ_ATSPI_TURNO)
    if(NOT turno)
      set(turno 0)
    endif()
    math(EXPR siguiente "(${turno} + 1) % 2")
    set_property(GLOBAL PROPERTY QZ_ATSPI_TURNO ${siguiente})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES RESOURCE_LOCK atspi_${turno} PROCESSORS 2 COST 1000)
  elseif(name MATCHES "^test_gui")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES COST 100)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
