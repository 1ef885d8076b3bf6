# Project-wide compile settings and the helpers that define libraries, programs and test runners.

add_library(brinemoor_options INTERFACE)
target_compile_options(brinemoor_options INTERFACE
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wundef -Wextra-semi)
if(BRINEMOOR_WERROR)
    target_compile_options(brinemoor_options INTERFACE -Werror)
endif()
# The source tree's paths come from a generated header, SourcePaths.h, not from the command line.
configure_file("${CMAKE_CURRENT_LIST_DIR}/SourcePaths.h.in" "${PROJECT_BINARY_DIR}/generated/SourcePaths.h" @ONLY)
target_include_directories(brinemoor_options INTERFACE "${PROJECT_BINARY_DIR}/generated")
if(BRINEMOOR_SANITIZE)
    target_compile_options(brinemoor_options INTERFACE
        -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined,float-cast-overflow)
    target_link_options(brinemoor_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()

# brinemoor_library(<target> [DEPS <targets...>])
# One static library per folder: every .cpp under the calling folder, headers included from src/.
function(brinemoor_library target)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
    if(NOT sources)
        # A folder whose first sources have not landed yet: headers only.
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${target} INTERFACE brinemoor_options ${ARG_DEPS})
        return()
    endif()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC brinemoor_options ${ARG_DEPS})
endfunction()

# brinemoor_test_runner(<library> <tests folder> [DEPS <targets...>] [WINDOWED <suites...>])
# One GoogleTest runner per library, each test registered with CTest. The WINDOWED suites drive a
# visible window's focus and keyboard on the shared test display, which any other test's window
# disturbs: CTest runs each of their tests alone (RUN_SERIAL), however many jobs it was given.
function(brinemoor_test_runner library folder)
    cmake_parse_arguments(ARG "" "" "DEPS;WINDOWED" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp")
    if(NOT sources)
        return()
    endif()
    set(runner ${library}_tests)
    string(REPLACE "/" "_" runner "${runner}")
    add_executable(${runner} ${sources})
    target_link_libraries(${runner} PRIVATE ${library} brinemoor_test_support ${ARG_DEPS}
        GTest::gtest GTest::gmock)
    brinemoor_discover_tests(${runner} WINDOWED ${ARG_WINDOWED})
endfunction()

# brinemoor_discover_tests(<runner> [WINDOWED <suites...>] [PROPERTIES <name value...>])
# Registers a GoogleTest runner's tests with CTest; the WINDOWED suites' tests run alone.
function(brinemoor_discover_tests runner)
    cmake_parse_arguments(ARG "" "" "WINDOWED;PROPERTIES" ${ARGN})
    set(properties)
    if(ARG_PROPERTIES)
        set(properties PROPERTIES ${ARG_PROPERTIES})
    endif()
    if(NOT ARG_WINDOWED)
        gtest_discover_tests(${runner} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
            ${properties})
        return()
    endif()
    list(TRANSFORM ARG_WINDOWED APPEND ".*")
    list(JOIN ARG_WINDOWED ":" windowed)
    gtest_discover_tests(${runner} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
        TEST_FILTER "-${windowed}" TEST_LIST ${runner}_TESTS ${properties})
    gtest_discover_tests(${runner} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
        TEST_FILTER "${windowed}" TEST_LIST ${runner}_WINDOWED_TESTS PROPERTIES RUN_SERIAL TRUE ${ARG_PROPERTIES})
endfunction()
