# Before the play-faults helpers scenario: the data copy's new player has four levels behind (the
# wreck comes next), asks for hints and has the achievements for finds and for quick series of two
# to reach.
file(READ "${DATA_COPY}/EmptyPlayerInfo.xml" player)
set(later "${player}")
string(REPLACE "name=\"AbsoluteLevelNumber\" type=\"int\" value=\"0\""
               "name=\"AbsoluteLevelNumber\" type=\"int\" value=\"4\"" later "${later}")
string(REPLACE "name=\"LevelNumber\" type=\"int\" value=\"0\"" "name=\"LevelNumber\" type=\"int\" value=\"2\""
               later "${later}")
string(REGEX REPLACE "(<DataElem name=\"Money\" [^>]*>)"
                     "\\1<DataElem name=\"OptionsShowHints\" type=\"bool\" value=\"1\"/>" later "${later}")
string(REPLACE "<Achievements>" "<Achievements><Achievement id=\"4\" progress=\"0\" intermediate=\"1\" iconId=\"AchievementFeed\"/><Achievement id=\"17\" progress=\"0\" intermediate=\"2\" iconId=\"AchievementFeed\"/>"
               later "${later}")
foreach(expected "AbsoluteLevelNumber\" type=\"int\" value=\"4\"" "\"LevelNumber\" type=\"int\" value=\"2\""
        "OptionsShowHints" "Achievement id=\"17\"")
    string(FIND "${later}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "EmptyPlayerInfo.xml did not take ${expected}:\n${later}")
    endif()
endforeach()
file(WRITE "${DATA_COPY}/EmptyPlayerInfo.xml" "${later}")
