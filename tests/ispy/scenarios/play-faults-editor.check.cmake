# The save the game writes at its exit, after the last frame: a quit with the editor on does not
# keep "DevMode" on in it.
file(READ "${USER}/GameInfo.xml" save)
string(FIND "${save}" "name=\"DevMode\" type=\"bool\" value=\"1\"" on)
if(NOT on LESS 0)
    message(FATAL_ERROR "the save keeps DevMode on after a quit with the editor on:\n${save}")
endif()
