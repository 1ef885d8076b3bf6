# The play-faults lose scenario's data copy: every mode's time limit (the script picks one per
# mode before it gives Level_Time_Limit) is 25 seconds.
file(READ "${DATA_COPY}/ISpyLogic.lua" logic)
string(REGEX REPLACE "([Tt]ime_?Limit) = [0-9]+" "\\1 = 25" short "${logic}")
if(short STREQUAL logic)
    message(FATAL_ERROR "ISpyLogic.lua gives no time limit to shorten")
endif()
file(WRITE "${DATA_COPY}/ISpyLogic.lua" "${short}")
# The run plays on the scenarios' showcase too: its menu behind the tank's round menu button.
include("${CMAKE_CURRENT_LIST_DIR}/../../app/showcase/showcase.cmake")
