# The settings of the water scenario at quality 2: the graphics quality, and the developer mode
# for the keys 9 and 8 that drop stars and coins.
file(READ "${DATA_COPY}/Settings.xml" settings)
string(REGEX REPLACE "quality=\"[0-9]\"" "quality=\"2\"" settings "${settings}")
string(REPLACE "devmode=\"false\"" "devmode=\"true\"" settings "${settings}")
file(WRITE "${DATA_COPY}/Settings.xml" "${settings}")
