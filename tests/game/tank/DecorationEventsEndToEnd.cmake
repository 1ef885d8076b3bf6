# A decoration's own event on a copy of the demo data: the fan shell's picture is a permanent state
# that its idle and shining states both show; a click where the picture (its event's mask) is
# opaque starts its event "Shine", whose state adds an effect layer: a pearly glow and sparkles
# over the shell. The data is read without a decorations error.
# In: PROGRAM, DATA, WORK, DRIVER.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
find_program(COMPARE compare REQUIRED)
# Developer mode: the driver slows the game while the shell shines.
file(READ "${DATA}/Settings.xml" settings)
string(REPLACE "devmode=\"false\"" "devmode=\"true\"" settings "${settings}")
file(WRITE "${DATA}/Settings.xml" "${settings}")
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(shots "${WORK}/screenshots")
run_driver(result 240 "${PROGRAM}" "${DATA}" "${user}/log.htm" "${shots}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Brinemoor ended with ${result}")
endif()
file(READ "${user}/log.htm" log)
foreach(expected "Tank: the decoration Decor_Shell plays its event Shine" "Application shutdown!")
    string(FIND "${log}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${log}")
    endif()
endforeach()
foreach(unwanted "Decorations.xml error" "LUA: Error in call")
    string(FIND "${log}" "${unwanted}" position)
    if(NOT position EQUAL -1)
        message(FATAL_ERROR "log.htm has \"${unwanted}\":\n${log}")
    endif()
endforeach()
# Around the shell (on the floor left of the middle), the most pixels any shot while it shines
# changed from the shot before the click, in per mille.
set(most 0)
file(GLOB shines "${shots}/shine-*.png")
foreach(shine IN LISTS shines)
    execute_process(COMMAND ${COMPARE} -metric AE -fuzz 8% "${shots}/before.png" "${shine}"
                            -crop 200x140+354+490 +repage null:
        ERROR_VARIABLE count RESULT_VARIABLE failed)
    math(EXPR permille "${count} * 1000 / 28000")
    if(permille GREATER most)
        set(most ${permille})
    endif()
endforeach()
message(STATUS "the shining shell changes ${most} per mille around it")
if(most LESS 8)
    message(FATAL_ERROR "the shell's shine does not show: ${most} per mille around it changed")
endif()
