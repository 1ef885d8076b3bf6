# The rank-up icons scenario plays with the developer keys on ("9" drops stars).
file(READ "${SCENARIO_DATA}/Settings.xml" settings)
string(REPLACE "devmode=\"false\"" "devmode=\"true\"" settings "${settings}")
file(WRITE "${SCENARIO_DATA}/Settings.xml" "${settings}")
