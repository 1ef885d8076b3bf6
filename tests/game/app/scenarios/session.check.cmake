# After the first half of the session (included by app/ScenarioEndToEnd.cmake with RUN_FOLDER and
# USER, the game's user folder): its log holds its course in its order and names no missing or
# doubled data, no script error and no ERROR line; its save holds the new player Coralie, her 500
# coins and the level's reward less the fish for 100, and the bought fish beside the two of the
# demo tank (session-later.user/ is that save). On the release program the screenshots 01 to 11 go
# to the gallery under the build folder (with BRINEMOOR_REFRESH_REFERENCES=1 to docs/gallery/).
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/session-check.cmake)
file(READ "${USER}/log.htm" log)
session_expect_log("first half's" "${log}" "Splashes done" "Brinemoor demo data loaded" "Demo: the tank screen shows"
    "Demo: new player popup closed with Ok, name [Coralie]" "ate a food piece" "ISpy: the hidden-object screen opens"
    "ISpy tutorial: step 0 shown" "ISpy statistics: counted up to" "ISpy statistics: closed" "ISpy: the level paid"
    "Game saved (a level's payment)" "coins booked" "Store: open" "Store: fish 0 bought for 100 coins"
    "Demo: a new fish appeared in the tank" "Fishipedia: fish page 0" "FishipediaPopup: closed with"
    "Game saved to" "Frame times after loading:" "Application shutdown!")

# The save: the level's payment and the fish bought with it.
string(REGEX MATCH "the level paid ([0-9]+) in coins" paid "${log}")
set(reward ${CMAKE_MATCH_1})
math(EXPR money "500 + ${reward} - 100")
session_expect_save("${USER}/GameInfo.xml" "the first half's save" ${money})
message(STATUS "the level paid ${reward}; after the fish for 100 the save holds Coralie, ${money} coins and 3 fish")

session_gallery("^(0[1-9]|1[01])-" "${RUN_FOLDER}/shots")
