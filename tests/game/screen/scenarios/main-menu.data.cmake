# The main menu scenario's other games open through xdg-open: a stub ahead on the PATH writes what
# it was asked to open into the run's folder (the scenario reads it).
file(MAKE_DIRECTORY "${RUN_FOLDER}/bin")
file(WRITE "${RUN_FOLDER}/bin/xdg-open" "#!/bin/sh\necho \"$@\" >> \"${RUN_FOLDER}/xdg-open.txt\"\n")
file(CHMOD "${RUN_FOLDER}/bin/xdg-open" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(REMOVE "${RUN_FOLDER}/xdg-open.txt")
set(SCENARIO_ENV "PATH=${RUN_FOLDER}/bin:$ENV{PATH}")
