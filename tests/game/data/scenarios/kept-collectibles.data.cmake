# The kept-collectibles scenario drops coins and stars with the developer keys ("8" and "9").
file(READ "${SCENARIO_DATA}/Settings.xml" settings)
string(REPLACE "devmode=\"false\"" "devmode=\"true\"" settings "${settings}")
file(WRITE "${SCENARIO_DATA}/Settings.xml" "${settings}")
