# The shared start of every end-to-end script (include it first): picks the program, makes a fresh
# work folder and runs on a copy of the data folder, so the source tree is never written.
# In: PROGRAM, DATA, WORK. Out: PROGRAM, DATA (the copy), XVFB_RUN.
# BRINEMOOR_END_TO_END_PROGRAM in the environment replaces PROGRAM: scripts/test runs the release
# program through the same tests this way.
if(NOT "$ENV{BRINEMOOR_END_TO_END_PROGRAM}" STREQUAL "")
    set(PROGRAM "$ENV{BRINEMOOR_END_TO_END_PROGRAM}")
endif()
message(STATUS "end-to-end program: ${PROGRAM}")
if(NOT EXISTS "${PROGRAM}")
    message(FATAL_ERROR "no program at ${PROGRAM}")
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
# then waits for input that never comes.
find_program(XVFB_RUN xvfb-run REQUIRED)

# Runs a driver script under a virtual display of its own, with the tests' quiet audio and software
# GL and the user folders inside WORK:
#   run_driver(<result variable> <timeout in seconds> <arguments of the driver...>)
# The driver is DRIVER; its standard output and error go to the test's output.
function(run_driver result timeout)
    execute_process(
        COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}
                XDG_CONFIG_HOME=${WORK}/config SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1
                ASAN_OPTIONS=detect_leaks=0 bash "${DRIVER}" ${ARGN}
        RESULT_VARIABLE code
        TIMEOUT ${timeout})
    set(${result} "${code}" PARENT_SCOPE)
endfunction()
