# The data folder left untouched cannot be seen from inside the game: after a scenario of
# modes.lua, the data's copy keeps the shipped complexity file's bytes, and the one the game
# computed lies in the user folder (app/ScenarioEndToEnd.cmake sets USER, RUN_FOLDER, DATA and
# source_data).
set(complex "ISpy/Levels/complex/wreck_complex.xml")
file(SHA256 "${source_data}/${complex}" shipped_hash)
foreach(copy "${DATA}" "${RUN_FOLDER}/data")
    if(EXISTS "${copy}/${complex}")
        file(SHA256 "${copy}/${complex}" hash)
        if(NOT hash STREQUAL shipped_hash)
            message(FATAL_ERROR "the run wrote over ${copy}/${complex}")
        endif()
    endif()
endforeach()
if(NOT EXISTS "${USER}/${complex}")
    message(FATAL_ERROR "no computed complexity file in the user folder")
endif()
