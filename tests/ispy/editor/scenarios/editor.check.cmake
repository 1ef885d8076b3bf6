# The game's save is written at its exit, after the last frame: "DevMode" does not stay on in it.
file(READ "${USER}/GameInfo.xml" save)
if(save MATCHES "name=\"DevMode\" type=\"bool\" value=\"(true|1)\"")
    message(FATAL_ERROR "the saved game keeps DevMode on")
endif()
