# A whole session of the demo game played through the window (session-driver.sh), then a second
# start on its save, a start killed at a random moment and a start after that. Judged here: each
# run's log, the saves, and every step's screenshot against its reference picture within a
# tolerance. The screenshots and the logs stay in WORK as artefacts; session_frames_bench reads
# the frame times from the logs.
# In: PROGRAM, DATA, WORK, DRIVER, REFERENCES (folder of the reference pictures), GALLERY (where
# the release program's run puts its full-size screenshots).
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
find_program(XDOTOOL xdotool REQUIRED)
find_program(CONVERT convert REQUIRED)
find_program(COMPARE compare REQUIRED)
find_program(XMLLINT xmllint REQUIRED)
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(shots "${WORK}/screenshots")
# How far (RMSE, 0..1) a shrunk screenshot may lie from its reference. Between two runs the still
# screens (menus, popups, store, encyclopedia) lie within 0.02 and a missing line of text costs
# about 0.06; the screens where coins fall, dirt is wiped, the bought fish swims in or a preview
# plays lie up to 0.065 apart by themselves, so they get the looser limit; so does the main menu,
# whose logo assembles its letters while the picture is taken.
set(SESSION_TOLERANCE 0.035)
# The cup's step shows the extras screen with its note (no cup won yet), where the extras' fish
# swim as on 20-extras.
# The tank after the level may or may not show the achievement notice that comes with the coins
# (0.09 between two runs); the main menu's fish swim under its buttons (0.04); after the kill the
# fish swim where a busy machine's frames left them (0.05). In the tank a fish now and then says a
# line in a speech balloon by itself (0.044 over the whole tank with one balloon), so the tank's
# first pictures are compared loosely too.
set(SESSION_LOOSE_TOLERANCE 0.1)
set(SESSION_LOOSE 03-tank 04-fed 07-back-in-tank 08-coins 10-bought 12-second-start 13-clean 14-after-kill
    20-extras 23-cup 25-screensaver-options 29-main-menu)
# The screens where nothing swims are also compared tile by tile (32 x 32 of the shrunk picture):
# the largest mean difference of a tile lies within 0.008 between two runs, while a missing text
# line costs 0.026, a missing caption 0.046 and a missing check box 0.034 in its tile.
set(SESSION_TILE_TOLERANCE 0.015)
# (The load screen's "Click to continue" pulses, so it is not among them.)
set(SESSION_STILL 01-splash 03-name 15-toolkit-menu 16-music 18-options 19-help 22-concept-art 24-bonus-levels
    26-trophies)
# The trophies popup stands over the tank, whose fish swim past beside it: only the popup is compared.
set(SESSION_CROP_26-trophies 384x352+64+16)
# The level's results: its numbers follow how quickly the driver found the items (a busy machine's
# slow play pays a smaller time bonus), and the scene shows around the panel; the panel's rows of
# icons and names, inside its frame, are compared.
set(SESSION_CROP_06-statistics 112x110+118+92)
# The player chooser stands over the main menu, whose fish swim past around it (0.026 to 0.038
# over the whole picture between two runs): only the popup, with the players' names, is compared.
set(SESSION_CROP_30-player-chooser 200x130+156+127)
# The design and backgrounds panels slide up over the tank, whose fish swim and now and then say a
# line in a balloon above them (0.043 over the whole picture with one balloon): only the panel, with
# its tab or pictures, its texts, its lock and its close button, is compared.
set(SESSION_CROP_27-design 512x90+0+294)
set(SESSION_CROP_28-backgrounds 512x80+0+304)
run_driver(result 600 "${PROGRAM}" "${DATA}" "${user}" "${shots}")
if(NOT result EQUAL 0)
    if(EXISTS "${user}/log.htm")
        file(READ "${user}/log.htm" last)
    endif()
    message(FATAL_ERROR "the session ended with ${result}; the last log:\n${last}")
endif()

function(read_log run out)
    if(NOT EXISTS "${user}/log-${run}.htm")
        message(FATAL_ERROR "no log of the ${run} run")
    endif()
    file(READ "${user}/log-${run}.htm" text)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Every text in its order; no ERROR line (they are red).
function(expect_in_order run)
    read_log(${run} text)
    set(previous -1)
    foreach(expected IN LISTS ARGN)
        string(FIND "${text}" "${expected}" position)
        if(position LESS 0 OR position LESS previous)
            message(FATAL_ERROR "the ${run} run's log lacks \"${expected}\" in its place:\n${text}")
        endif()
        set(previous ${position})
    endforeach()
    string(REGEX MATCHALL "(color='Red'|background-color:Red')>[^<]*" errors "${text}")
    if(errors)
        message(FATAL_ERROR "the ${run} run's log has ERROR lines: ${errors}")
    endif()
endfunction()

# No run names a missing resource, text, popup, species or script function, nor loads anything
# twice; no script error (its box would stand in front of the player). Every such line of every
# run is listed.
function(expect_whole_data)
    set(found "")
    foreach(run IN LISTS ARGN)
        read_log(${run} text)
        string(REPLACE "<br/>" "\n" text "${text}")
        string(REPLACE "\r" "" text "${text}")
        string(REGEX REPLACE "<[^>]*>" "" text "${text}")
        string(REPLACE "&lt;" "<" text "${text}")
        string(REPLACE "&gt;" ">" text "${text}")
        string(REPLACE "&quot;" "\"" text "${text}")
        string(REPLACE "&amp;" "&" text "${text}")
        string(REPLACE ";" "," text "${text}")
        string(REPLACE "\n" ";" lines "${text}")
        foreach(line IN LISTS lines)
            foreach(kind "not found" "no text" "is not in the popup file" "already loaded" "no fish species"
                    "Lua error")
                string(FIND "${line}" "${kind}" position)
                if(NOT position EQUAL -1)
                    string(APPEND found "  ${run}: ${line}\n")
                    break()
                endif()
            endforeach()
        endforeach()
    endforeach()
    if(found)
        message(FATAL_ERROR "the session's logs name missing or doubled data:\n${found}")
    endif()
endfunction()
expect_whole_data(first second after-kill)

expect_in_order(first "Splashes done" "Brinemoor demo data loaded" "Demo: the tank screen shows"
    "Demo: new player popup closed with Ok, name [Coralie]" "ate a food piece" "ISpy: the hidden-object screen opens" "ISpy tutorial: step 0 shown"
    "ISpy statistics: counted up to" "ISpy statistics: closed" "ISpy: the level paid" "coins booked"
    "Store: open" "Store: fish 0 bought for 100 coins" "Demo: a new fish appeared in the tank"
    "Fishipedia: fish page 0" "FishipediaPopup: closed with" "Game saved to" "Frame times after loading:"
    "Application shutdown!")
expect_in_order(second "Brinemoor demo data loaded" "Demo: the tank screen shows" "SpongePanel: the tank is clean"
    "Game saved to" "Application shutdown!")
expect_in_order(after-kill "Brinemoor demo data loaded" "Demo: the tank screen shows" "Application shutdown!")

# The first run's save: the new player's 500 coins, the level's reward collected as coins, less the
# fish bought; and the bought fish beside the two of the demo tank.
read_log(first first)
string(REGEX MATCH "the level paid ([0-9]+) in coins" paid "${first}")
set(reward ${CMAKE_MATCH_1})
math(EXPR money "500 + ${reward} - 100")
function(expect_save file what)
    file(READ "${user}/${file}" save)
    string(FIND "${save}" "name=\"Money\" type=\"int\" value=\"${money}\"" found)
    string(REGEX MATCHALL "<itemInfo [^>]*type=\"fish\"" fish "${save}")
    list(LENGTH fish fishes)
    string(FIND "${save}" "name=\"Coralie\"" named)
    if(found LESS 0 OR NOT fishes EQUAL 3 OR named LESS 0)
        message(FATAL_ERROR "${what} holds ${fishes} fish (3 expected), or not the money ${money} or the player Coralie:\n${save}")
    endif()
endfunction()
expect_save(GameInfo-first.xml "the first run's save")
# The second run started from that save and kept the money and the bought fish.
expect_save(GameInfo-second.xml "the second run's save")
message(STATUS "the level paid ${reward}; after the fish for 100 the saves hold ${money} coins and 3 fish")
# After the kill the save is whole, and the last start read it without complaint.
execute_process(COMMAND ${XMLLINT} --noout "${user}/GameInfo.xml" RESULT_VARIABLE damaged)
if(damaged)
    message(FATAL_ERROR "the save after the kill does not parse")
endif()

# Each step's screenshot beside its reference, and the gallery on the release program
# (GalleryReferences.cmake); the session's pictures are numbered 01 to 30.
include(${CMAKE_CURRENT_LIST_DIR}/GalleryReferences.cmake)
compare_with_references("${shots}" 30 "^(0[1-9]|[12][0-9]|30)-")
