# After the later half of the session and its next start (included by app/ScenarioEndToEnd.cmake
# with RUN_FOLDER and USER, the game's user folder): each start's log holds its course in its order
# and names no missing or doubled data, no script error and no ERROR line; the half began on the
# save of session-later.user/ (the first half's: Coralie, the level's reward less the fish for
# 100, three fish), and its save and the next start's hold the same player, money and fish. On the
# release program the screenshots 12 to 30 go to the gallery under the build folder (with
# BRINEMOOR_REFRESH_REFERENCES=1 to docs/gallery/).
include(${CMAKE_CURRENT_LIST_DIR}/../scenario-steps/session-check.cmake)
file(READ "${RUN_FOLDER}/first-log.htm" first)
file(READ "${USER}/log.htm" second)
session_expect_log("later half's" "${first}" "Brinemoor demo data loaded" "Demo: the tank screen shows"
    "Extras: the extras screen shows" "Credits: page 1 of" "Extras: the credits closed" "Extras: the concept art shows"
    "Extras: the concept art closed" "Extras: no cup won yet" "Extras: the bonus levels show"
    "Extras: the bonus levels closed" "Screensaver options: closed with" "Extras: back to the tank"
    "Game saved to" "Frame times after loading:" "Application shutdown!")
session_expect_log("next start's" "${second}" "Brinemoor demo data loaded" "Demo: the tank screen shows"
    "SpongePanel: the tank is clean" "Game saved to" "Application shutdown!")

# The save the half began on, the half's and the next start's: the money the first half left.
session_save_money("${CMAKE_CURRENT_LIST_DIR}/session-later.user/GameInfo.xml" money)
session_expect_save("${CMAKE_CURRENT_LIST_DIR}/session-later.user/GameInfo.xml" "the save the half began on" ${money})
file(STRINGS "${RUN_FOLDER}/output.txt" read REGEX "the saved money ${money}$")
if(NOT read)
    message(FATAL_ERROR "the later half did not read the money ${money} from the save")
endif()
session_expect_save("${RUN_FOLDER}/first-GameInfo.xml" "the later half's save" ${money})
session_expect_save("${USER}/GameInfo.xml" "the next start's save" ${money})
file(STRINGS "${RUN_FOLDER}/then/output.txt" told REGEX "the next start's money ${money}$")
if(NOT told)
    message(FATAL_ERROR "the next start did not read the money ${money} from the save")
endif()
message(STATUS "the save, the later half's and the next start's hold Coralie, ${money} coins and 3 fish")

session_gallery("^(1[2-9]|2[0-9]|30)-" "${RUN_FOLDER}/shots" "${RUN_FOLDER}/then/shots")
