# Each frame drawn in parts is drawn whole too and compared; the developer keys on ("8" drops a
# purse of coins).
list(APPEND SCENARIO_ENV "BRINEMOOR_REDRAW_CHECK=1")
file(READ "${SCENARIO_DATA}/Settings.xml" settings)
string(REPLACE "devmode=\"false\"" "devmode=\"true\"" settings "${settings}")
file(WRITE "${SCENARIO_DATA}/Settings.xml" "${settings}")
