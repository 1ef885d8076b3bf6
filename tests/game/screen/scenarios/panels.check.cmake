# Left after the game's last frame: the save written at the shutdown, with the money at the exit.
file(READ "${USER}/log.htm" log)
expect_log_has("${log}" "Game saved to" "Application shutdown!")
file(STRINGS "${RUN_FOLDER}/output.txt" said REGEX "money at the exit [0-9]+$")
string(REGEX REPLACE ".*money at the exit ([0-9]+)$" "\\1" money "${said}")
file(READ "${USER}/GameInfo.xml" save)
if(NOT money OR NOT save MATCHES "name=\"Money\" type=\"int\" value=\"${money}\"")
    message(FATAL_ERROR "the save does not hold the money at the exit, ${money}")
endif()
