# Runs the real program under the test display with a data folder and a private user folder; the
# scenario close-window.lua lets it load and run frames in its 1024 x 768 window, then closes it
# with Alt+F4; the program must end with exit code 0 and a full log.
# Optional: MODE (run with --mode=MODE), EXPECT (more log texts, separated by '|'),
# PARTICLE_GROUPS ("written" or "absent": "ParticleGroups.xml" in the data folder afterwards) and
# READ_ONLY (the data folder cannot be written; the program must still end cleanly).
include(${CMAKE_CURRENT_LIST_DIR}/EndToEndCommon.cmake)
set(arguments "${DATA}")
if(MODE)
    set(arguments "--mode=${MODE}" "${DATA}")
endif()
if(READ_ONLY)
    # A folder in the file's place stops even root from writing it; the mode bits stop the others.
    file(MAKE_DIRECTORY "${DATA}/ParticleGroups.xml/taken")
    file(CHMOD "${DATA}" PERMISSIONS OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK} ${CLOSE_AFTER_FRAMES} SDL_AUDIODRIVER=dummy
            ASAN_OPTIONS=detect_leaks=0
            "${PROGRAM}" ${arguments}
    RESULT_VARIABLE result
    TIMEOUT ${E2E_LIMIT_60})
if(READ_ONLY)
    file(CHMOD "${DATA}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endif()
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor ended with ${result}")
endif()
set(log "${WORK}/Quorvel Entertainment/Brinemoor/log.htm")
if(NOT EXISTS "${log}")
    message(FATAL_ERROR "no log at ${log}")
endif()
file(READ "${log}" text)
string(REPLACE "|" ";" more "${EXPECT}")
foreach(expected "<title>Log File</title>" "color='Green'>&lt;" "&gt; Application started!</font>" "Application shutdown!"
        "</body></html>" ${more})
    string(FIND "${text}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${text}")
    endif()
endforeach()
set(groups "${DATA}/ParticleGroups.xml")
if(PARTICLE_GROUPS STREQUAL "absent" AND EXISTS "${groups}")
    message(FATAL_ERROR "the program wrote ${groups} outside the particles mode")
elseif(PARTICLE_GROUPS STREQUAL "written")
    if(NOT EXISTS "${groups}" OR IS_DIRECTORY "${groups}")
        message(FATAL_ERROR "the program did not write ${groups}")
    endif()
    file(READ "${groups}" written)
    if(NOT written MATCHES "<Groups")
        message(FATAL_ERROR "${groups} is no particle-group file:\n${written}")
    endif()
endif()
