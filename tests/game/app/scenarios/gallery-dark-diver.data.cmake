# Before the gallery's dark and diver levels: the data copy's new player has five levels behind,
# so that the dark and the diver levels come next.
file(READ "${DATA_COPY}/EmptyPlayerInfo.xml" player)
string(REPLACE "name=\"AbsoluteLevelNumber\" type=\"int\" value=\"0\""
               "name=\"AbsoluteLevelNumber\" type=\"int\" value=\"5\"" later "${player}")
if(later STREQUAL player)
    message(FATAL_ERROR "EmptyPlayerInfo.xml has no AbsoluteLevelNumber 0 to set")
endif()
file(WRITE "${DATA_COPY}/EmptyPlayerInfo.xml" "${later}")
