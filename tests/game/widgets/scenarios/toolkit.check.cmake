# F1 closes the help and stops the program in one frame: the scenario is not resumed after it, so only the log left can tell the close.
file(READ "${USER}/log.htm" log)
string(FIND "${log}" "help shown" shown)
string(FIND "${log}" "help closed" closed)
if(shown EQUAL -1 OR closed LESS shown)
    message(FATAL_ERROR "log.htm lacks \"help closed\" after \"help shown\":\n${log}")
endif()
