# The settings of the decoration events scenario: the developer mode, for its editor.
file(READ "${DATA_COPY}/Settings.xml" settings)
string(REPLACE "devmode=\"false\"" "devmode=\"true\"" settings "${settings}")
file(WRITE "${DATA_COPY}/Settings.xml" "${settings}")
