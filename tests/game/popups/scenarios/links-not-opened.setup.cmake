# Before the scenario of pages that cannot open (included by app/ScenarioEndToEnd.cmake with
# RUN_FOLDER): a stand-in xdg-open first on PATH that ends with status 3, as xdg-open does when no
# browser is there to take the address.
file(MAKE_DIRECTORY "${RUN_FOLDER}/stand-in")
file(WRITE "${RUN_FOLDER}/stand-in/xdg-open" "#!/bin/sh\nexit 3\n")
file(CHMOD "${RUN_FOLDER}/stand-in/xdg-open" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(ENV{PATH} "${RUN_FOLDER}/stand-in:$ENV{PATH}")
