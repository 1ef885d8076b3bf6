# The statistics file is written as the game ends, after its last frame, under a name the game
# derives from the player's unique name: nothing the game can be asked names it.
# The per-level statistics file is written as the game ends, after the last frame: the wreck's
# record and its achievement lines.
file(GLOB stat_files "${USER}/Stat/*_stat.xml")
if(NOT stat_files)
    message(FATAL_ERROR "no statistics file in ${USER}/Stat with the statistics on")
endif()
list(GET stat_files 0 stat_file)
file(READ "${stat_file}" stat)
foreach(expected "LevelName=\"Level_Wreck\"" "LevelType=\"" "Items=\"" "found hidden objects_1 | "
        " fast found X objects_1 | ")
    string(FIND "${stat}" "${expected}" position)
    if(position LESS 0)
        message(FATAL_ERROR "the statistics file lacks ${expected}:\n${stat}")
    endif()
endforeach()
