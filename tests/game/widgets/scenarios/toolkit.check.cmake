# Left after the last frame: F1 closes the help screen and ends the program, whose last lines tell it.
file(READ "${USER}/log.htm" log)
string(FIND "${log}" "help shown" shown)
string(FIND "${log}" "help closed" closed)
if(shown EQUAL -1 OR closed LESS shown)
    message(FATAL_ERROR "log.htm lacks \"help closed\" after \"help shown\":\n${log}")
endif()
expect_log_has("${log}" "Application shutdown!")
