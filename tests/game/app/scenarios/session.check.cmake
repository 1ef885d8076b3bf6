# After the session scenario and its next start (included by app/ScenarioEndToEnd.cmake with
# RUN_FOLDER and USER, the game's user folder): each start's log holds its course in its order and
# names no missing or doubled data, no script error and no ERROR line; the first start's save and
# the next start's hold the new player Coralie, her 500 coins and the level's reward less the fish
# for 100, and the bought fish beside the two of the demo tank. On the release program the
# screenshots go to the gallery under the build folder (with BRINEMOOR_REFRESH_REFERENCES=1 to
# docs/gallery/).
find_program(CONVERT convert REQUIRED)
file(READ "${RUN_FOLDER}/first-log.htm" first)
file(READ "${USER}/log.htm" second)

# Every text in its order; no ERROR line (they are red); no missing or doubled data.
function(expect_log which text)
    set(previous -1)
    foreach(expected IN LISTS ARGN)
        string(FIND "${text}" "${expected}" position)
        if(position LESS 0 OR position LESS previous)
            message(FATAL_ERROR "the ${which} log lacks \"${expected}\" in its place:\n${text}")
        endif()
        set(previous ${position})
    endforeach()
    string(REGEX MATCHALL "(color='Red'|background-color:Red')>[^<]*" errors "${text}")
    if(errors)
        message(FATAL_ERROR "the ${which} log has ERROR lines: ${errors}")
    endif()
    foreach(kind "not found" "no text" "is not in the popup file" "already loaded" "no fish species" "Lua error")
        string(FIND "${text}" "${kind}" at)
        if(NOT at EQUAL -1)
            math(EXPR from "${at} - 200")
            if(from LESS 0)
                set(from 0)
            endif()
            string(SUBSTRING "${text}" ${from} 400 around)
            message(FATAL_ERROR "the ${which} log names missing or doubled data (\"${kind}\"):\n${around}")
        endif()
    endforeach()
endfunction()
expect_log("first start's" "${first}" "Splashes done" "Brinemoor demo data loaded" "Demo: the tank screen shows"
    "Demo: new player popup closed with Ok, name [Coralie]" "ate a food piece" "ISpy: the hidden-object screen opens"
    "ISpy tutorial: step 0 shown" "ISpy statistics: counted up to" "ISpy statistics: closed" "ISpy: the level paid"
    "Game saved (a level's payment)" "coins booked" "Store: open" "Store: fish 0 bought for 100 coins"
    "Demo: a new fish appeared in the tank" "Fishipedia: fish page 0" "FishipediaPopup: closed with"
    "Extras: the extras screen shows" "Credits: page 1 of" "Extras: the credits closed" "Extras: the concept art shows"
    "Extras: the concept art closed" "Extras: no cup won yet" "Extras: the bonus levels show"
    "Extras: the bonus levels closed" "Screensaver options: closed with" "Extras: back to the tank"
    "Game saved to" "Frame times after loading:" "Application shutdown!")
expect_log("next start's" "${second}" "Brinemoor demo data loaded" "Demo: the tank screen shows"
    "SpongePanel: the tank is clean" "Game saved to" "Application shutdown!")

# The first start's save, and the next start's, which began from it and kept the money and the
# bought fish.
string(REGEX MATCH "the level paid ([0-9]+) in coins" paid "${first}")
set(reward ${CMAKE_MATCH_1})
math(EXPR money "500 + ${reward} - 100")
function(expect_save file what)
    file(READ "${file}" save)
    string(FIND "${save}" "name=\"Money\" type=\"int\" value=\"${money}\"" found)
    string(REGEX MATCHALL "<itemInfo [^>]*type=\"fish\"" fish "${save}")
    list(LENGTH fish fishes)
    string(FIND "${save}" "name=\"Coralie\"" named)
    if(found LESS 0 OR NOT fishes EQUAL 3 OR named LESS 0)
        message(FATAL_ERROR "${what} holds ${fishes} fish (3 expected), or not the money ${money} or the player Coralie:\n${save}")
    endif()
endfunction()
expect_save("${RUN_FOLDER}/first-GameInfo.xml" "the first start's save")
expect_save("${USER}/GameInfo.xml" "the next start's save")
file(STRINGS "${RUN_FOLDER}/then/output.txt" told REGEX "the next start's money ${money}$")
if(NOT told)
    message(FATAL_ERROR "the next start did not read the money ${money} from the save")
endif()
message(STATUS "the level paid ${reward}; after the fish for 100 both saves hold Coralie, ${money} coins and 3 fish")

# The gallery: the session's pictures, 01 to 30, at full size. The release program's run writes
# them under the build folder; a refresh writes them to docs/gallery/, which the README links. The
# twice test's runs (RUNS 2) leave the gallery to the single run.
if(NOT "$ENV{BRINEMOOR_END_TO_END_PROGRAM}" STREQUAL "" AND RUNS EQUAL 1)
    if("$ENV{BRINEMOOR_REFRESH_REFERENCES}" STREQUAL "" OR "$ENV{BRINEMOOR_REFRESH_REFERENCES}" STREQUAL "0")
        get_filename_component(gallery "${WORK}/../../gallery" ABSOLUTE)
    else()
        get_filename_component(gallery "${CMAKE_CURRENT_LIST_DIR}/../../../../docs/gallery" ABSOLUTE)
    endif()
    file(MAKE_DIRECTORY "${gallery}")
    file(GLOB old "${gallery}/[0-3][0-9]-*.jpg")
    foreach(picture IN LISTS old)
        get_filename_component(name "${picture}" NAME)
        if(name MATCHES "^(0[1-9]|[12][0-9]|30)-")
            file(REMOVE "${picture}")
        endif()
    endforeach()
    file(GLOB pictures "${RUN_FOLDER}/shots/[0-3][0-9]-*.png" "${RUN_FOLDER}/then/shots/[0-3][0-9]-*.png")
    foreach(picture IN LISTS pictures)
        get_filename_component(name "${picture}" NAME_WE)
        execute_process(COMMAND ${CONVERT} "${picture}" -strip -quality 85 "${gallery}/${name}.jpg")
    endforeach()
    list(LENGTH pictures count)
    message(STATUS "the gallery: ${count} screenshots in ${gallery}")
endif()
