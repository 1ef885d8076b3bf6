# The rest of the gallery, which the whole session does not reach, played through the window in
# four parts, each a test of its own so that they run side by side (PART):
#   store:      the store's tabs, its buy popup and the toolkit menu's game-mode popup and its
#               other popups (gallery-driver.sh, part store);
#   modes:      the round of a new player through the hidden-object levels after the first, each
#               in the mode the level scripts give it, with its start popup, its screen and its
#               results (the hidden-object modes' own driver, ISPY_DRIVER);
#   dark-diver: the dark and the diver levels of a player with five levels behind (ISPY_DRIVER);
#   editor:     the level editor, its group editor and designer mode in developer mode (part
#               editor).
# Every screenshot is compared with its reference and on the release program written to the
# gallery (GalleryReferences.cmake), as the session scenario's are; the gallery run's pictures are numbered
# 31 on.
# In: PROGRAM, DATA, WORK, DRIVER, ISPY_DRIVER, REFERENCES, GALLERY, PART.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
find_program(XDOTOOL xdotool REQUIRED)
find_program(IMPORT import REQUIRED)
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(log "${user}/log.htm")
set(raw "${WORK}/raw")
set(shots "${WORK}/screenshots")
file(MAKE_DIRECTORY "${shots}")
set(SESSION_TOLERANCE 0.035)
set(SESSION_LOOSE_TOLERANCE 0.1)
# Between two runs the store's tabs, the popups, the hidden-object levels and the editor lie within
# 0.02 of their references (the scenes' fish swim little in the moment of the shot).
set(SESSION_LOOSE 42-silhouette-popup 43-silhouette 44-silhouette-results 49-dark-results)
# The silhouettes come on a scene drawn from the level pool (another one each run): their start
# popup, their panel of outlines and their statistics are compared, loosely (0.03, 0.03 and 0.08
# apart on two scenes), without the scene around them.
set(SESSION_CROP_42-silhouette-popup 200x136+156+124)
set(SESSION_CROP_43-silhouette 512x54+0+330)
set(SESSION_CROP_44-silhouette-results 290x270+110+65)
# The dark level's results: the lamp stays where the last find was clicked (0.14 apart between two
# runs) and its light shows through the panel and around "Click to continue" (0.06 over the whole
# panel, 0.106 once in CI where the last find lay elsewhere), so only the panel's rows of icons and
# names are compared, loosely.
set(SESSION_CROP_49-dark-results 112x110+118+92)
# The wreck in play: its light rays sweep across the left of the scene, and the panel names six
# things of the level drawn at random, two of them by their other names (0.052 off over the whole
# picture beside a CPU hog); its right-hand rocks, planks, things and sand are compared, loosely:
# the level's fish swim through them (0.006 on a quiet machine, 0.035 beside a CPU hog).
set(SESSION_CROP_45-wreck 172x180+340+150)
list(APPEND SESSION_LOOSE 45-wreck)
# The results of the gold rush, the bonus garden, the wreck and the diver: their numbers follow
# how quickly the driver found the items (a busy machine's slow play pays a smaller time bonus:
# 0.037 off over the wreck's panel), and the scene shows through and around the panel (the wreck's
# light rays and its swinging lantern: 0.049 off over the panel's whole column beside a CPU hog).
# The panel's rows of icons and names, inside its frame, are compared at the still screens' limit
# (0.007 to 0.010 between runs), and the amounts beside them are left out (the hidden-object
# modes' own tests check what a level pays).
foreach(name 39-gold-rush-results 41-bonus-garden-results 46-wreck-results 52-diver-results)
    set(SESSION_CROP_${name} 112x110+118+92)
endforeach()
# The level editor's backdrop pulses (the whole scene grows lighter and darker: 0.006 to 0.035
# apart between runs); its object list, drawn opaque over it, is compared.
set(SESSION_CROP_53-level-editor 88x98+4+250)
set(SESSION_TILE_TOLERANCE 0.015)
set(SESSION_STILL 36-game-mode 57-price-error 58-lose-life)

# Runs one start of the program with the driver given; the log is kept as log-<what>.htm.
function(run_start what driver timeout)
    set(DRIVER "${driver}")
    file(REMOVE "${log}")
    run_driver(result ${timeout} "${PROGRAM}" "${DATA}" "${log}" "${raw}" ${ARGN})
    if(NOT EXISTS "${log}")
        message(FATAL_ERROR "${what}: no log at ${log}")
    endif()
    file(READ "${log}" text)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${what}: Brinemoor or its driver ended with ${result}:\n${text}")
    endif()
    file(COPY_FILE "${log}" "${user}/log-${what}.htm")
    string(REGEX MATCHALL "(color='Red'|background-color:Red')>[^<]*" errors "${text}")
    if(errors)
        message(FATAL_ERROR "${what}: the log has ERROR lines: ${errors}")
    endif()
    foreach(expected IN LISTS expected_${what})
        string(FIND "${text}" "${expected}" position)
        if(position LESS 0)
            message(FATAL_ERROR "${what}: the log lacks \"${expected}\":\n${text}")
        endif()
    endforeach()
endfunction()

# A screenshot of the driver's under its gallery name.
function(take from to)
    if(NOT EXISTS "${raw}/${from}.png")
        message(FATAL_ERROR "the driver took no screenshot ${from}")
    endif()
    file(COPY_FILE "${raw}/${from}.png" "${shots}/${to}.png")
endfunction()

# This part's screenshots (at least <least> of them, their names matching <names>) against their
# references.
include(${CMAKE_CURRENT_LIST_DIR}/GalleryReferences.cmake)
macro(compare_part least names)
    compare_with_references("${shots}" ${least} "${names}")
endmacro()

if(PART STREQUAL "store")
set(expected_store "Store: open" "Store: closed" "Demo: popup on screen GameModePopup" "Demo: game mode Timed"
    "Fish view: closed" "PriceErrorPopup: closed with Ok" "Demo: LoseLifePopup closed with")
run_start(store "${DRIVER}" 240 store)
take(store-aquariums 31-store-aquariums)
take(store-decorations 32-store-decorations)
take(store-plants 33-store-plants)
take(store-backgrounds 34-store-backgrounds)
take(buy-popup 35-buy-popup)
take(game-mode 36-game-mode)
take(fish-view 56-fish-view)
take(price-error 57-price-error)
take(lose-life 58-lose-life)
compare_part(9 "^(3[1-6]|5[6-8])-")

# The round of a new player (the normal first level, whose screen and results the session shows,
# then the gold rush, the bonus garden, the silhouettes and the wreck), as the hidden-object
# modes' own tests play it.
elseif(PART STREQUAL "modes")
set(expected_modes "Level: Level_Harbour" "Level: Level_Treasure" "Level: Level_Garden" "Level: Level_Wreck")
run_start(modes "${ISPY_DRIVER}" 1120 5 0)
take(level1-popup 37-gold-rush-popup)
take(level1-playing 38-gold-rush)
take(level1-statistics 39-gold-rush-results)
take(level2-playing 40-bonus-garden)
take(level2-statistics 41-bonus-garden-results)
take(level3-popup 42-silhouette-popup)
take(level3-playing 43-silhouette)
take(level3-statistics 44-silhouette-results)
take(level4-playing 45-wreck)
take(level4-statistics 46-wreck-results)
compare_part(10 "^(3[7-9]|4[0-6])-")

# The dark and the diver of a new player with five levels behind.
elseif(PART STREQUAL "dark-diver")
file(READ "${DATA}/EmptyPlayerInfo.xml" player)
string(REPLACE "name=\"AbsoluteLevelNumber\" type=\"int\" value=\"0\""
               "name=\"AbsoluteLevelNumber\" type=\"int\" value=\"5\"" later "${player}")
file(WRITE "${DATA}/EmptyPlayerInfo.xml" "${later}")
set(expected_dark-diver "ISpy: the level paid")
run_start(dark-diver "${ISPY_DRIVER}" 520 2 5)
take(level5-popup 47-dark-popup)
take(level5-playing 48-dark)
take(level5-statistics 49-dark-results)
take(level6-popup 50-diver-popup)
take(level6-playing 51-diver)
take(level6-statistics 52-diver-results)
compare_part(6 "^(4[7-9]|5[0-2])-")

# Developer mode for the editor.
elseif(PART STREQUAL "editor")
file(READ "${DATA}/Settings.xml" settings)
string(REPLACE "devmode=\"false\"" "devmode=\"true\"" developer "${settings}")
file(WRITE "${DATA}/Settings.xml" "${developer}")
set(expected_editor "ISpy Editor: editing level (current)" "ISpy Editor: layer EditGroup opens"
    "ISpy: F8, designer mode from the editor")
run_start(editor "${DRIVER}" 240 editor)
take(level-editor 53-level-editor)
take(group-editor 54-group-editor)
take(designer-mode 55-designer-mode)
compare_part(3 "^5[3-5]-")
else()
    message(FATAL_ERROR "no gallery part \"${PART}\" (store, modes, dark-diver, editor)")
endif()
