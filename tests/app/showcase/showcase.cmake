# Puts the scenarios' showcase into the run's copy of the data (DATA_COPY): its menu's layer and
# script, and the lines at the end of start.lua that read them; the tank screen's round menu button
# then leads to the showcase's menu instead of the main menu. A scenario's <name>.data.cmake
# includes this file; the game's own data holds none of it.
set(showcase_folder "${CMAKE_CURRENT_LIST_DIR}")
file(COPY "${showcase_folder}/ShowcaseLayers.xml" "${showcase_folder}/Showcase.lua" DESTINATION "${DATA_COPY}")
file(APPEND "${DATA_COPY}/start.lua" "\n-- The scenarios' showcase.\nGUI:LoadLayers(\"ShowcaseLayers.xml\")\ndofile(\"Showcase.lua\")\n")
