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
  quorvan_batch(${target} ${QUORVAN_LIB_BATCH} "${ARG_SOURCES}" APART)
endfunction()

# quorvan_batch(<target> <size> <sources> [APART])
# Compiles the target's sources in batches of up to <size> (CMake's unity
# build; 1: each alone): a batch starts the compiler, reads the precompiled
# headers and parses the headers its sources share once instead of once per
# source. A batch is one translation unit, so two sources' file-local names
# (unnamed namespaces, statics) meet in it: with APART, sources that define
# a name at file scope that another defines too go into different batches
# (quorvan_file_scope_names); without it, clashes are renamed by hand.
function(quorvan_batch target size sources)
  if(NOT size GREATER 1)
    return()
  endif()
  cmake_parse_arguments(ARG "APART" "" "" ${ARGN})
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
  if(ARG_APART)
    set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  endif()
  # A batch includes its sources, so the compiler takes a class of one source
  # holding another's file-local type for a header's, which would be one type
  # in many units: here each is still in one unit only. Only GCC has this
  # warning.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  # In a batch the first source to include GL's header decides whether its
  # extension functions are declared.
  target_compile_definitions(${target} PRIVATE GL_GLEXT_PROTOTYPES=)
  set(batches 0)
  foreach(source IN LISTS sources)
    # Sources that reach Xlib compile alone: its global names (Font, Window,
    # Display) meet the engine's under another source's using-directive, and
    # its macros (None, Bool, Status) would reach the sources after it.
    file(STRINGS ${source} xlib REGEX "${QUORVAN_XLIB_INCLUDES}")
    if(xlib)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      continue()
    endif()
    if(NOT ARG_APART)
      continue()
    endif()
    # The first batch with room that holds none of the source's names.
    quorvan_file_scope_names(names ${source})
    set(chosen ${batches})
    foreach(batch RANGE ${batches})
      if(batch EQUAL batches OR NOT batch_${batch}_count LESS size)
        continue()
      endif()
      set(chosen ${batch})
      foreach(name IN LISTS names)
        if(name IN_LIST batch_${batch}_names)
          set(chosen ${batches})
          break()
        endif()
      endforeach()
      if(NOT chosen EQUAL batches)
        break()
      endif()
    endforeach()
    if(chosen EQUAL batches)
      math(EXPR batches "${batches} + 1")
      set(batch_${chosen}_count 0)
    endif()
    math(EXPR batch_${chosen}_count "${batch_${chosen}_count} + 1")
    list(APPEND batch_${chosen}_names ${names})
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${target}_${chosen})
  endforeach()
endfunction()

# quorvan_file_scope_names(<out> <source>)
# The names a source defines at file scope, read from the lines that start
# in the first column (the code's style: namespaces are not indented): types,
# aliases, variables and functions, not the members defined out of their
# class (Class::name). More names than the true ones only make batches
# smaller.
function(quorvan_file_scope_names out source)
  set(word "[A-Za-z_][A-Za-z0-9_]*")
  file(STRINGS ${source} lines REGEX "^[A-Za-z_}]")
  set(names)
  foreach(line IN LISTS lines)
    if(line MATCHES "^(namespace|using namespace|template|extern|public|private|protected|static_assert)([^A-Za-z0-9_]|$)")
      continue()
    elseif(line MATCHES "^(struct|class|union|enum|enum class|enum struct) +(${word})")
      list(APPEND names ${CMAKE_MATCH_2})
    elseif(line MATCHES "^using +(${word}) *=")
      list(APPEND names ${CMAKE_MATCH_1})
    elseif(line MATCHES "^} *(${word}) *[[=;{]")
      # The variable of an unnamed struct: } kRows[] = {...};
      list(APPEND names ${CMAKE_MATCH_1})
    elseif(line MATCHES "^([^(=[{;]*[^A-Za-z0-9_:(=[{;])?(${word}) *[(=[{;]")
      list(APPEND names ${CMAKE_MATCH_2})
    endif()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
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
    "#include [<\"](X11/|GL/glx\\.h|os/NetWm\\.h|os/DesktopDisplay\\.h|engine/window/layer/LayerState\\.h|(.*/)?(PrivateXServer|PressEnter|LayerFixture|NativeViewFixture|TwoWindowFixture|ControlFixture|SetupFixture|ProgramRunFixture|MemberJourney)\\.h)")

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
  quorvan_batch(${target} ${QUORVAN_TEST_BATCH} "${ARG_SOURCES}")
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

# quorvan_test_zones(<target> <zone>...): the whole program once more under
# each time zone (TZ), once through in shuffled order: programs whose dates
# must be the exchange's (UTC+8) whatever the machine's zone. Only with
# QUORVAN_WHOLE_PROGRAMS.
function(quorvan_test_zones target)
  if(NOT QUORVAN_WHOLE_PROGRAMS)
    return()
  endif()
  get_test_property(${target} ENVIRONMENT environment)
  get_test_property(${target} COST cost)
  foreach(zone ${ARGN})
    string(MAKE_C_IDENTIFIER "${zone}" slug)
    add_test(NAME ${target}_${slug}
             COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/RunTestProgram.sh $<TARGET_FILE:${target}>
                     ${PROJECT_BINARY_DIR}/Testing/programs/${target}_${slug}.log)
    set_tests_properties(${target}_${slug} PROPERTIES
      TIMEOUT 1800
      COST ${cost}
      ENVIRONMENT "${environment};TZ=${zone};QUORVAN_TEST_REPEAT=1")
  endforeach()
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
