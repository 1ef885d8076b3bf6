# The panels scenario plays with the developer keys on ("8" drops a purse of coins).
file(READ "${SCENARIO_DATA}/Settings.xml" settings)
string(REPLACE "devmode=\"false\"" "devmode=\"true\"" settings "${settings}")
file(WRITE "${SCENARIO_DATA}/Settings.xml" "${settings}")
