# The settings of the developer displays scenario: the developer mode.
file(READ "${DATA_COPY}/Settings.xml" settings)
string(REPLACE "devmode=\"false\"" "devmode=\"true\"" settings "${settings}")
file(WRITE "${DATA_COPY}/Settings.xml" "${settings}")
