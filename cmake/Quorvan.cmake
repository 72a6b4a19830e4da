# Build helpers shared by every folder.

# quorvan_library(<target> [DEPS <targets...>] [SOURCES <files...>])
# A static library of the folder's own sources (every .cpp in the folder when
# SOURCES is not given). Headers are included by their path from the root.
function(quorvan_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} Threads::Threads)
  # The standard library's headers are four fifths of what a source of ours
  # parses: most of them are compiled once for all libraries.
  quorvan_shared_headers(quorvan_library_headers HEADERS
    <algorithm> <array> <cstdint> <cstring> <functional> <map> <memory> <string> <unordered_map> <vector>)
  target_precompile_headers(${target} REUSE_FROM quorvan_library_headers)
endfunction()

# quorvan_shared_headers(<target> [LIBS <targets...>] HEADERS <headers...>)
# An object library whose precompiled headers many targets reuse
# (target_precompile_headers REUSE_FROM), made once. Only outside headers: a
# change of our own code never rebuilds them.
function(quorvan_shared_headers target)
  if(TARGET ${target})
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS;HEADERS" ${ARGN})
  set(source ${PROJECT_BINARY_DIR}/${target}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled headers of ${target} are made with this file.\n")
  add_library(${target} OBJECT ${source})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} Threads::Threads)
  target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
endfunction()

# The check that fails a case when an earlier one left process-wide state
# behind (tests/support/Leftovers.h), compiled once for all test programs.
function(quorvan_test_leftovers)
  if(TARGET quorvan_test_leftovers)
    return()
  endif()
  add_library(quorvan_test_leftovers OBJECT ${PROJECT_SOURCE_DIR}/tests/support/Leftovers.cpp)
  target_include_directories(quorvan_test_leftovers PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(quorvan_test_leftovers PRIVATE GTest::gtest)
endfunction()

# The includes that bring in Xlib: its own headers and GLX, ours that include
# them, and the test fixtures that do.
set(QUORVAN_XLIB_INCLUDES
    "#include [<\"](X11/|GL/glx\\.h|os/NetWm\\.h|os/DesktopDisplay\\.h|engine/window/layer/LayerState\\.h|(.*/)?(PrivateXServer|PressEnter|LayerFixture|NativeViewFixture|TwoWindowFixture|ControlFixture|SetupFixture)\\.h)")

# quorvan_test(<target> [LOCK <name>] [LIBS <targets...>] [SOURCES <files...>])
# One GoogleTest executable per tested folder. With QUORVAN_WHOLE_PROGRAMS (the
# default) each program is one CTest test: the whole program in one process,
# in shuffled order and twice, so that state one case leaves behind shows up
# in the next (cmake/RunTestProgram.sh), and ctest -j spreads the programs over
# the cores. Without it every test case is a CTest test of its own. Tests run with
# the test folder's fixtures directory in QUORVAN_TEST_DATA. Files named
# *Bench.cpp are benchmarks and are left out. Tests of a LOCK never run at the
# same time (they share something fixed, such as the configuration's ports).
function(quorvan_test target)
  cmake_parse_arguments(ARG "" "LOCK" "LIBS;SOURCES" ${ARGN})
  set(lock)
  if(ARG_LOCK)
    set(lock RESOURCE_LOCK ${ARG_LOCK})
  endif()
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER ARG_SOURCES EXCLUDE REGEX "Bench\\.cpp$")
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  # A test source parses its fixture headers (tens of thousands of lines for
  # the widget kit's) for a few cases of its own: compiled in batches, a
  # program parses them once per batch.
  if(QUORVAN_TEST_BATCH GREATER 1)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUORVAN_TEST_BATCH})
    # A batch includes its sources, so the compiler takes each test's
    # file-local fixtures for a header's, which would be one type in many
    # units: here each is still in one unit only.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    # The GL fixtures call GL's extension functions by name; in a batch the
    # first source to include GL's header decides whether they are declared.
    target_compile_definitions(${target} PRIVATE GL_GLEXT_PROTOTYPES=)
    # Sources that reach Xlib compile alone: its global names (Font, Window,
    # Display) meet the engine's under another source's using-directive, and
    # its macros (None, Bool, Status) would reach the sources after it.
    foreach(source IN LISTS ARG_SOURCES)
      file(STRINGS ${source} xlib REGEX "${QUORVAN_XLIB_INCLUDES}")
      if(xlib)
        set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
  # The test framework and the standard library's most used headers.
  quorvan_shared_headers(quorvan_test_headers LIBS GTest::gtest HEADERS
    <gtest/gtest.h> <algorithm> <atomic> <chrono> <filesystem> <functional> <memory> <string> <thread> <vector>)
  target_precompile_headers(${target} REUSE_FROM quorvan_test_headers)
  quorvan_test_leftovers()
  target_link_libraries(${target} PRIVATE quorvan_test_leftovers)
  if(NOT QUORVAN_WHOLE_PROGRAMS)
    # Listing the tests starts the program: a sanitized one on a loaded
    # machine takes far longer than the default 5 s of the discovery.
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 120
      PROPERTIES ENVIRONMENT "QUORVAN_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data"
                 # A second variable in ENVIRONMENT would be split off by the
                 # test discovery; this property holds one value.
                 ENVIRONMENT_MODIFICATION "QUORVAN_HEADLESS=set:1"
                 ${lock})
    return()
  endif()
  add_test(NAME ${target}
           COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/RunTestProgram.sh $<TARGET_FILE:${target}>
                   ${PROJECT_BINARY_DIR}/Testing/programs/${target}.log)
  # A whole program on a loaded two-core machine, twice: generous, and above
  # the runner's own limit so that the runner reports the case that hung.
  # Until CTest has timed a program, the seconds of an earlier run stand for
  # its length, so that the longest start first.
  quorvan_test_cost(${target} "${ARG_SOURCES}" cost)
  set_tests_properties(${target} PROPERTIES
    TIMEOUT 1800
    COST ${cost}
    ENVIRONMENT "QUORVAN_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data;QUORVAN_HEADLESS=1"
    ${lock})
endfunction()

# The seconds a test program took in an earlier whole run
# (tests/TestProgramCosts.txt, written by scripts/test-costs); a program not
# listed counts its number of sources.
function(quorvan_test_cost target sources out)
  set(list ${PROJECT_SOURCE_DIR}/tests/TestProgramCosts.txt)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  file(STRINGS ${list} listed REGEX "^${target} [0-9]+$")
  if(listed)
    string(REGEX REPLACE "^.* " "" cost "${listed}")
  else()
    list(LENGTH sources cost)
  endif()
  set(${out} ${cost} PARENT_SCOPE)
endfunction()

# quorvan_benchmark(<target> [LIBS <targets...>] [SOURCES <files...>])
# Built and run by scripts/bench only (QUORVAN_BENCH): speed is measured here,
# never in tests.
function(quorvan_benchmark target)
  if(NOT QUORVAN_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} benchmark::benchmark Threads::Threads)
endfunction()

include(GoogleTest)
include(${CMAKE_CURRENT_LIST_DIR}/ResourcePack.cmake)

# quorvan_add_folders(<root> <binary prefix> <excluded>)
# Adds every folder below <root> that holds a CMakeLists.txt, except those whose
# path relative to <root> starts with one of the excluded patterns.
function(quorvan_add_folders root prefix excluded)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE ${root} ${root}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list_file IN LISTS lists)
    get_filename_component(folder ${list_file} DIRECTORY)
    set(skip FALSE)
    foreach(pattern IN LISTS excluded)
      if(folder MATCHES "^(${pattern})(/|$)")
        set(skip TRUE)
      endif()
    endforeach()
    if(NOT skip)
      add_subdirectory(${root}/${folder} ${CMAKE_BINARY_DIR}/${prefix}/${folder})
    endif()
  endforeach()
endfunction()
