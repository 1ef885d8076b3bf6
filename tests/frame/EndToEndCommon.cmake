# The shared start of every end-to-end script (include it first): picks the program, makes a fresh
# work folder and runs on a copy of the data folder, so the source tree is never written.
# In: PROGRAM, DATA, WORK. Out: PROGRAM, DATA (the copy), XVFB_RUN.
# BRINEMOOR_END_TO_END_PROGRAM in the environment replaces PROGRAM: scripts/test runs the release
# build's tests' program (BrinemoorTest, the game with the scenario kit) through the same tests
# this way.
# Its runs then go to WORK-release beside the sanitized program's, so that the two passes may run
# at the same time.
if(NOT "$ENV{BRINEMOOR_END_TO_END_PROGRAM}" STREQUAL "")
    set(PROGRAM "$ENV{BRINEMOOR_END_TO_END_PROGRAM}")
    set(WORK "${WORK}-release")
endif()
message(STATUS "end-to-end program: ${PROGRAM}")
if(NOT EXISTS "${PROGRAM}")
    message(FATAL_ERROR "no program at ${PROGRAM}")
endif()
# E2E_SANITIZED: the program is the sanitized build's (linked with GCC's AddressSanitizer runtime).
# SDL shows a message box from a forked child process, and that runtime's allocator is not safe
# across a fork: the child hangs for good where another thread held the allocator's lock at that
# moment. The tests whose boxes come while the game's threads run (StartErrorsEndToEnd's start
# scripts, SaveTroubleEndToEnd, SaveFolderEndToEnd) check them on the release program only.
find_program(READELF readelf REQUIRED)
execute_process(COMMAND ${READELF} -d "${PROGRAM}" OUTPUT_VARIABLE e2e_needed)
string(FIND "${e2e_needed}" "libasan" e2e_asan)
if(e2e_asan EQUAL -1)
    set(E2E_SANITIZED FALSE)
else()
    set(E2E_SANITIZED TRUE)
endif()
if(EXISTS "${WORK}")
    # A run that left a read-only data folder behind.
    execute_process(COMMAND chmod -R u+w "${WORK}")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${DATA}/" DESTINATION "${WORK}/data")
set(DATA "${WORK}/data")
# A display of its own: a window that loses activation on a shared display pauses the game, which
# then waits for input that never comes, and a search for the game's window there finds another
# test's. XVFB_RUN takes xvfb-run's arguments ("-a -s <server arguments> <command...>"), but the
# server chooses its display number itself: xvfb-run -a guesses it from lock files, and tests
# started together under ctest -j then share one display.
find_program(XVFB_SERVER Xvfb REQUIRED)
# Mesa's software GL draws with as many threads as the machine has processors by default; the
# end-to-end tests run side by side, a program each, so two threads apiece keep them from crowding
# each other out.
if("$ENV{LP_NUM_THREADS}" STREQUAL "")
    set(ENV{LP_NUM_THREADS} 2)
endif()
set(XVFB_RUN bash "${CMAKE_CURRENT_LIST_DIR}/../support/with-display.sh")

# The environment words of a run that loads, runs some frames and is closed with Alt+F4 (the
# scenario close-window.lua, whose verdict is the program's exit code); its output goes to WORK.
set(CLOSE_AFTER_FRAMES BRINEMOOR_SCENARIO=${CMAKE_CURRENT_LIST_DIR}/close-window.lua BRINEMOOR_SCENARIO_OUTPUT=${WORK})

# Every limit of a test scales with the machine's load when the test starts: 1 + the one-minute
# load per processor, at most 6 (BRINEMOOR_E2E_TIME_SCALE in the environment sets it). The scale
# reaches the drivers through the environment; E2E_LIMIT_<seconds> is a limit of that many seconds
# scaled, for the execute_process calls of the scripts.
if(NOT "$ENV{BRINEMOOR_E2E_TIME_SCALE}" STREQUAL "")
    set(E2E_TIME_SCALE "$ENV{BRINEMOOR_E2E_TIME_SCALE}")
else()
    file(READ /proc/loadavg loadavg)
    string(REGEX MATCH "^[0-9]+" load "${loadavg}")
    cmake_host_system_information(RESULT processors QUERY NUMBER_OF_LOGICAL_CORES)
    math(EXPR E2E_TIME_SCALE "1 + ${load} / ${processors}")
    if(E2E_TIME_SCALE GREATER 6)
        set(E2E_TIME_SCALE 6)
    endif()
endif()
set(ENV{BRINEMOOR_E2E_TIME_SCALE} "${E2E_TIME_SCALE}")
message(STATUS "end-to-end time scale: ${E2E_TIME_SCALE}")
foreach(seconds 30 60 90 120 180 240 300 480 600)
    math(EXPR E2E_LIMIT_${seconds} "${seconds} * ${E2E_TIME_SCALE}")
endforeach()

# Runs a driver script under a virtual display of its own, with the tests' quiet audio and software
# GL and the user folders inside WORK:
#   run_driver(<result variable> <timeout in seconds, scaled here> <arguments of the driver...>)
# The driver is DRIVER; its standard output and error go to the test's output.
# The limit is scaled at least twofold: the load a test sees when it starts lags behind the load it
# meets (under ctest -j the longest tests start first, beside the others that start with them),
# and the drivers' own waits follow the load as it comes.
function(run_driver result timeout)
    set(scale ${E2E_TIME_SCALE})
    if(scale LESS 2)
        set(scale 2)
    endif()
    math(EXPR timeout "${timeout} * ${scale}")
    execute_process(
        COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}
                XDG_CONFIG_HOME=${WORK}/config SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1
                ASAN_OPTIONS=detect_leaks=0 bash "${DRIVER}" ${ARGN}
        RESULT_VARIABLE code
        TIMEOUT ${timeout})
    set(${result} "${code}" PARENT_SCOPE)
endfunction()

# The log text holds each of the texts given, anywhere:
#   expect_log_has(<log text> <texts...>)
function(expect_log_has text)
    foreach(expected ${ARGN})
        string(FIND "${text}" "${expected}" position)
        if(position EQUAL -1)
            message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${text}")
        endif()
    endforeach()
endfunction()

# The log text has no Lua error and no ERROR line (the log's red lines).
function(expect_log_clean text)
    string(FIND "${text}" "Lua error" lua)
    if(NOT lua EQUAL -1)
        message(FATAL_ERROR "log.htm has a Lua error:\n${text}")
    endif()
    string(REGEX MATCHALL "color='Red'>[^<]*" errors "${text}")
    if(errors)
        message(FATAL_ERROR "log.htm has ERROR lines: ${errors}")
    endif()
endfunction()
