# Before the other-games scenario (included by app/ScenarioEndToEnd.cmake with RUN_FOLDER and
# DATA_COPY): the developer keys on; the demo has no free decoration, so the copy offers its first
# one free for a tried game; the desktop's opener of links, as the game finds it on the PATH, is a
# stand-in that notes the address in RUN_FOLDER/opened.txt.
file(READ "${DATA_COPY}/Settings.xml" settings)
string(REPLACE "devmode=\"false\"" "devmode=\"true\"" settings "${settings}")
file(WRITE "${DATA_COPY}/Settings.xml" "${settings}")
file(READ "${DATA_COPY}/ISpyDecorations.xml" decorations)
string(REPLACE "<Decor_Rock t=" "<Decor_Rock free_banner=\"thornvale-2\" t=" decorations "${decorations}")
file(WRITE "${DATA_COPY}/ISpyDecorations.xml" "${decorations}")
file(REMOVE "${RUN_FOLDER}/opened.txt")
file(MAKE_DIRECTORY "${RUN_FOLDER}/stand-in")
file(WRITE "${RUN_FOLDER}/stand-in/xdg-open" "#!/bin/sh\necho \"$1\" >>\"${RUN_FOLDER}/opened.txt\"\n")
file(CHMOD "${RUN_FOLDER}/stand-in/xdg-open" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(ENV{PATH} "${RUN_FOLDER}/stand-in:$ENV{PATH}")
