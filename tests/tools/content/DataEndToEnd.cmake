# Runs the program on a copy of data/ under its own display: start.lua loads every resource
# description, the text table and every resource group, shows the first layer, and the program
# closes after some frames. The log must hold no ERROR or FATAL line.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}
            XDG_CONFIG_HOME=${WORK}/config ${CLOSE_AFTER_FRAMES} SDL_AUDIODRIVER=dummy
            ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0
            "${PROGRAM}" "${DATA}"
    RESULT_VARIABLE result
    TIMEOUT ${E2E_LIMIT_120})
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor ended with ${result}")
endif()
set(log "${WORK}/Quorvel Entertainment/Brinemoor/log.htm")
if(NOT EXISTS "${log}")
    message(FATAL_ERROR "no log at ${log}")
endif()
file(READ "${log}" text)
# ERROR lines are red, FATAL lines yellow on red.
foreach(bad "color='Red'>" "style='background-color:Red'>")
    string(FIND "${text}" "${bad}" position)
    if(NOT position EQUAL -1)
        string(SUBSTRING "${text}" ${position} 300 line)
        message(FATAL_ERROR "log.htm has an ERROR or FATAL line: ${line}")
    endif()
endforeach()
foreach(expected "Brinemoor preload done" "Brinemoor demo data loaded" "Application shutdown!")
    string(FIND "${text}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${text}")
    endif()
endforeach()
# The first start's load screen expects what the start loads: its bar fills with the last resource.
string(REGEX MATCH "Load screen: ([0-9]+) resources loaded, ([0-9]+) expected" counts "${text}")
if(NOT counts)
    message(FATAL_ERROR "log.htm lacks the load screen's count:\n${text}")
endif()
if(NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2)
    message(FATAL_ERROR "the first start loaded ${CMAKE_MATCH_1} resources but GameInfo.xml expects ${CMAKE_MATCH_2}")
endif()
message(STATUS "the first start loaded ${CMAKE_MATCH_1} resources, as GameInfo.xml expects")
