# After the encyclopedia scenario (included by app/ScenarioEndToEnd.cmake with RUN_FOLDER and
# USER, the game's user folder): the log shows each step in order and no ERROR line of the
# encyclopedia or of the scripts it calls; the grid shows the live fish under their buttons and the
# padlocks of the locked ones; the second fish's page shows its photo, and the two screenshots of
# its fish area differ (the model turns).
find_program(CONVERT convert REQUIRED)
find_program(COMPARE compare REQUIRED)
set(shots "${RUN_FOLDER}/shots")
file(READ "${USER}/log.htm" log)
set(rest "${log}")
foreach(expected "Demo: the tank screen shows" "Demo: popup on screen FishipediaPopup" "Fishipedia: fish page 0"
        "Fishipedia: Right" "Fishipedia: BackToContent" "FishipediaPopup: closed with Ok" "Application shutdown!")
    string(FIND "${rest}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\" (in this order):\n${log}")
    endif()
    string(LENGTH "${expected}" length)
    math(EXPR position "${position} + ${length}")
    string(SUBSTRING "${rest}" ${position} -1 rest)
endforeach()
string(REGEX MATCHALL "color='Red'>[^<]*" errors "${log}")
foreach(line IN LISTS errors)
    if(line MATCHES "Fishipedia|TankWidgetFunc|LUA|is not loaded")
        message(FATAL_ERROR "log.htm has an ERROR line of the encyclopedia: ${line}")
    endif()
endforeach()

# The share of the pixels of a window region (design coordinates, y up) near a colour.
function(colour_share shot x y width height colour fuzz out)
    math(EXPR top "768 - ${y} - ${height}")
    execute_process(COMMAND ${CONVERT} "${shots}/${shot}.png" -crop ${width}x${height}+${x}+${top} +repage
                            -fuzz ${fuzz} -fill white -opaque "${colour}" -fill black +opaque white
                            -format "%[fx:mean]" info:
        OUTPUT_VARIABLE share RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot measure ${shot}.png")
    endif()
    set(${out} "${share}" PARENT_SCOPE)
endfunction()
# The first button shows its orange fish; the fourth is locked: grey, with its golden padlock.
# (Board origin 32, 64; the row's buttons at 46, 300 and 148 apart.)
colour_share(grid 78 364 128 128 "#F08A24" 18% fish0)
colour_share(grid 522 364 128 128 "#9AA4AA" 10% locked)
colour_share(grid 616 340 40 40 "#D8A030" 15% padlock)
message(STATUS "grid: first fish ${fish0}, locked face ${locked}, padlock ${padlock}")
if(fish0 LESS 0.003 OR locked LESS 0.2 OR padlock LESS 0.05)
    message(FATAL_ERROR "the grid does not show its fish, its locked face or its padlock")
endif()

# The second fish's area (the page's fish background at 452..852 by 174..474, y up), before and
# after the drag: the model turned, so the pictures differ.
foreach(shot page1-a page1-b)
    execute_process(COMMAND ${CONVERT} "${shots}/${shot}.png" -crop 400x300+452+294 +repage "${shots}/${shot}-fish.png"
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot crop ${shot}.png")
    endif()
endforeach()
execute_process(COMMAND ${COMPARE} -metric AE -fuzz 5% "${shots}/page1-a-fish.png" "${shots}/page1-b-fish.png" null:
                ERROR_VARIABLE changed RESULT_VARIABLE ignored)
string(REGEX MATCH "^[0-9.e+]+" changed "${changed}")
message(STATUS "fish area pixels changed by the turn: ${changed}")
if(NOT changed OR changed LESS 200)
    message(FATAL_ERROR "the second fish's area did not change while its model was turned (${changed} pixels)")
endif()
# The second fish's photo (blue) stands on its page.
colour_share(page1-a 488 494 160 100 "#2A6FD8" 15% photo)
if(photo LESS 0.1)
    message(FATAL_ERROR "the second fish's page shows no photo of it (${photo})")
endif()
message(STATUS "the encyclopedia showed its grid, the pages and the turned model")
