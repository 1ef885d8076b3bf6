# Before the distribution's logo scenario (included by app/ScenarioEndToEnd.cmake with DATA_COPY):
# the settings of the distribution that asks for its logo: publisher "orbitcade", the logo file
# "../fsdata/logo.png" beside the data folder, the logo's place (24, 420).
file(READ "${DATA_COPY}/Settings.xml" settings)
string(REPLACE "publisher=\"quorvel\"" "publisher=\"orbitcade\"" settings "${settings}")
string(REPLACE "logoX=\"0\" logoY=\"0\"" "logoX=\"24\" logoY=\"420\"" settings "${settings}")
file(WRITE "${DATA_COPY}/Settings.xml" "${settings}")
get_filename_component(beside "${DATA_COPY}/.." ABSOLUTE)
file(MAKE_DIRECTORY "${beside}/fsdata")
file(COPY_FILE "${DATA_COPY}/textures/store/FreemiumLogoUp.png" "${beside}/fsdata/logo.png")
