# Before the overlays scenario (included by app/ScenarioEndToEnd.cmake with DATA_COPY): the
# developer keys on, and the coin achievement five coins short of its first stage.
file(READ "${DATA_COPY}/Settings.xml" settings)
string(REPLACE "devmode=\"false\"" "devmode=\"true\"" settings "${settings}")
file(WRITE "${DATA_COPY}/Settings.xml" "${settings}")
file(READ "${DATA_COPY}/EmptyPlayerInfo.xml" player)
string(REPLACE "<Achievement id=\"1\" progress=\"0\"" "<Achievement id=\"1\" progress=\"95\"" player "${player}")
file(WRITE "${DATA_COPY}/EmptyPlayerInfo.xml" "${player}")
