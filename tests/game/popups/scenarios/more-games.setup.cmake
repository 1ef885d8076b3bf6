# Before the more-games scenario (included by app/ScenarioEndToEnd.cmake with RUN_FOLDER): links
# open through a stand-in xdg-open put first on PATH, which notes each address in
# RUN_FOLDER/opened.txt; no browser starts.
file(REMOVE "${RUN_FOLDER}/opened.txt")
file(MAKE_DIRECTORY "${RUN_FOLDER}/stand-in")
file(WRITE "${RUN_FOLDER}/stand-in/xdg-open" "#!/bin/sh\necho \"$1\" >>\"${RUN_FOLDER}/opened.txt\"\n")
file(CHMOD "${RUN_FOLDER}/stand-in/xdg-open" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(ENV{PATH} "${RUN_FOLDER}/stand-in:$ENV{PATH}")
