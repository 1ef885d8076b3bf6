# Runs the real program under the test display with a data folder and a private user folder; it
# closes its window after some frames (test aid) and must end with exit code 0 and a full log.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# The program writes into its data folder (ParticleGroups.xml at exit): run it on a copy.
file(COPY "${DATA}/" DESTINATION "${WORK}/data")
set(DATA "${WORK}/data")
# A display of its own: a window that loses activation on a shared display pauses the game, which
# then waits for input that never comes.
find_program(XVFB_RUN xvfb-run REQUIRED)
execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK} BRINEMOOR_TEST_CLOSE_AFTER_FRAMES=30 SDL_AUDIODRIVER=dummy
            ASAN_OPTIONS=detect_leaks=0
            "${PROGRAM}" "${DATA}"
    RESULT_VARIABLE result
    TIMEOUT 60)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor ended with ${result}")
endif()
set(log "${WORK}/Brinemoor/log.htm")
if(NOT EXISTS "${log}")
    message(FATAL_ERROR "no log at ${log}")
endif()
file(READ "${log}" text)
foreach(expected "<title>Log File</title>" "color='Green'>&lt;" "&gt; Application started!</font>" "client area 1024 x 768" "Application shutdown!"
        "</body></html>")
    string(FIND "${text}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${text}")
    endif()
endforeach()
