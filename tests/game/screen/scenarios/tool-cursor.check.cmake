# After the tool-cursor scenario (included by app/ScenarioEndToEnd.cmake with RUN_FOLDER and USER):
# none of the ten screenshots after the jar's first choice shows a tool button as a white patch,
# the jar's glass covers the trophies button it was carried over, and the game shut down.
find_program(CONVERT convert REQUIRED)
set(shots "${RUN_FOLDER}/shots")

# The share of the pixels of a window rectangle (w x h + x + y) within 10 % of a colour.
function(share_of picture rectangle colour out)
    execute_process(COMMAND ${CONVERT} "${picture}" -crop ${rectangle} +repage -fuzz 10% -fill white
        -opaque "${colour}" -fill black +opaque white -format "%[fx:mean]" info:
        OUTPUT_VARIABLE value RESULT_VARIABLE failed)
    if(failed OR value STREQUAL "")
        message(FATAL_ERROR "${picture} could not be measured")
    endif()
    set(${out} ${value} PARENT_SCOPE)
endfunction()

# The buttons' middles are at x 72, 160, 248 and 336, 56 above the bottom edge; a 40 x 40 square
# inside each face. A white patch fills it; a face shows at most a small white icon part.
foreach(i RANGE 9)
    foreach(x 52 140 228 316)
        share_of("${shots}/tools-${i}.png" 40x40+${x}+692 "srgb(255,255,255)" white)
        if(white GREATER 0.5)
            message(FATAL_ERROR "tools-${i}.png: the tool button at x ${x} is a white patch (${white} white)")
        endif()
    endforeach()
endforeach()
# The trophies button's face lies about x 944..996, y 422..474 of the window; with the pointer
# at its middle the jar's glass covers the strip x 954..974, y 420..432, which the button's face
# would otherwise show. (The share of 4 % keeps the button's lilac apart from the glass.)
execute_process(COMMAND ${CONVERT} "${shots}/jar-over-button.png" -crop 20x12+954+420 +repage -fuzz 4%
    -fill white -opaque "srgb(153,197,220)" -fill black +opaque white -format "%[fx:mean]" info:
    OUTPUT_VARIABLE glass)
if(NOT glass GREATER 0.5)
    message(FATAL_ERROR "jar-over-button.png: the jar is not drawn over the trophies button (glass share ${glass})")
endif()
file(READ "${USER}/log.htm" log)
string(FIND "${log}" "Application shutdown!" position)
if(position EQUAL -1)
    message(FATAL_ERROR "log.htm lacks \"Application shutdown!\":\n${log}")
endif()
message(STATUS "ten screenshots without a white tool button; the jar's glass covers ${glass} of the strip on the button")
