# The game as scripts/run starts it, on a copy of data/: the splashes, the load screen with its
# progress, a click to the tank screen, its menu button to the toolkit menu, Alt+F4. The program
# must end with 0 and write the save; the screenshots stay in the work folder, and those of the
# load screen and the toolkit menu (firstscreen) must match the references within a tolerance
# (the tank screen's fish move).
# In: PROGRAM, DATA, WORK, DRIVER, REFERENCES.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(shots "${WORK}/screenshots")
execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}
            XDG_CONFIG_HOME=${WORK}/config SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1
            ASAN_OPTIONS=detect_leaks=0 bash "${DRIVER}" "${PROGRAM}" "${DATA}" "${user}/log.htm" "${shots}"
    RESULT_VARIABLE result
    TIMEOUT 240)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor ended with ${result}")
endif()
file(READ "${user}/log.htm" log)
foreach(expected "Brinemoor preload done" "Splashes done" "resources loaded" "Brinemoor demo data loaded"
        "Load screen: to the tank" "Load screen removed" "Demo: the tank screen shows"
        "panels from ISpyPanels.xml" "Demo: the toolkit menu shows" "Game saved to" "Application shutdown!")
    string(FIND "${log}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${log}")
    endif()
endforeach()
if(NOT EXISTS "${user}/GameInfo.xml")
    message(FATAL_ERROR "no saved game")
endif()
# Pixels that differ by more than the fuzz count; the pulsing text and the software rasteriser
# may move a few.
find_program(COMPARE compare REQUIRED)
foreach(shot loadscreen firstscreen)
    execute_process(COMMAND ${COMPARE} -metric AE -fuzz 12% "${shots}/${shot}.png" "${REFERENCES}/${shot}.png"
                            "${shots}/${shot}-difference.png"
        RESULT_VARIABLE compared ERROR_VARIABLE differing)
    string(REGEX MATCH "^[0-9.e+]+" differing "${differing}")
    if(differing STREQUAL "" OR differing GREATER 20000)
        message(FATAL_ERROR "${shot}: ${differing} pixels differ from the reference (${REFERENCES}/${shot}.png)")
    endif()
    message(STATUS "${shot}: ${differing} pixels differ from the reference")
endforeach()
