# Before the play-faults lose scenario: the data copy's new player has the first level behind, so
# that the gold rush comes next.
file(READ "${DATA_COPY}/EmptyPlayerInfo.xml" player)
string(REPLACE "name=\"AbsoluteLevelNumber\" type=\"int\" value=\"0\""
               "name=\"AbsoluteLevelNumber\" type=\"int\" value=\"1\"" later "${player}")
string(REPLACE "name=\"LevelNumber\" type=\"int\" value=\"0\"" "name=\"LevelNumber\" type=\"int\" value=\"1\""
               later "${later}")
if(NOT later MATCHES "AbsoluteLevelNumber\" type=\"int\" value=\"1\"" OR NOT later MATCHES "\"LevelNumber\" type=\"int\" value=\"1\"")
    message(FATAL_ERROR "EmptyPlayerInfo.xml has no level numbers 0 to set")
endif()
file(WRITE "${DATA_COPY}/EmptyPlayerInfo.xml" "${later}")
