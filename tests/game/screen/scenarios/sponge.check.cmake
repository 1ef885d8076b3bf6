# Left after the game's last frame: the save written at the shutdown, with the tank clean.
file(READ "${USER}/log.htm" log)
expect_log_has("${log}" "Game saved to" "Application shutdown!")
file(READ "${USER}/GameInfo.xml" saved)
if(NOT saved MATCHES "pollution=\"0\\.0+\"")
    message(FATAL_ERROR "the saved tank is not clean:\n${saved}")
endif()
