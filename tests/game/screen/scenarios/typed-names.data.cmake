# The typed-names scenario types names with the developer keys on ("8" drops coins, "9" stars).
file(READ "${SCENARIO_DATA}/Settings.xml" settings)
string(REPLACE "devmode=\"false\"" "devmode=\"true\"" settings "${settings}")
file(WRITE "${SCENARIO_DATA}/Settings.xml" "${settings}")
