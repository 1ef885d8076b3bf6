# Puts the scenarios' showcase into the run's copy of the data (DATA_COPY): its menu's layer and
# script, and the lines at the end of start.lua that read them; the tank screen's round menu button
# then leads to the showcase's menu instead of the main menu. What only the showcase shows goes into
# the copy's own files, so the game loads it as it loads the rest: the menu's texts (rows of
# text/Texts.xml) and the music popup (DEzeDuzari.xml). A scenario's <name>.data.cmake includes this file; the game's own data holds
# none of it.
set(showcase_folder "${CMAKE_CURRENT_LIST_DIR}")
file(COPY "${showcase_folder}/ShowcaseLayers.xml" "${showcase_folder}/Showcase.lua" DESTINATION "${DATA_COPY}")
file(APPEND "${DATA_COPY}/start.lua" "\n-- The scenarios' showcase.\nGUI:LoadLayers(\"ShowcaseLayers.xml\")\ndofile(\"Showcase.lua\")\n")

# Puts `addition` into the copy's file `name` before the first `anchor`, which must be there.
function(showcase_insert name anchor addition)
    file(READ "${DATA_COPY}/${name}" content)
    string(FIND "${content}" "${anchor}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "showcase: ${name} has no \"${anchor}\"")
    endif()
    string(SUBSTRING "${content}" 0 ${at} head)
    string(SUBSTRING "${content}" ${at} -1 tail)
    file(WRITE "${DATA_COPY}/${name}" "${head}${addition}${tail}")
endfunction()

file(READ "${showcase_folder}/ShowcaseTexts.xml" showcase_texts)
showcase_insert("text/Texts.xml" "</table:table>" "${showcase_texts}")
file(READ "${showcase_folder}/ShowcasePopups.xml" showcase_popups)
showcase_insert("DEzeDuzari.xml" "  <!-- The background upgrade buy flow" "${showcase_popups}")
