# The play-faults helpers scenario's data copy: developer mode and the per-level statistics on.
file(READ "${DATA_COPY}/Settings.xml" settings)
string(REPLACE "devmode=\"false\"" "devmode=\"true\"" developer "${settings}")
string(REPLACE "need_stat=\"false\"" "need_stat=\"true\"" counting "${developer}")
if(developer STREQUAL settings OR counting STREQUAL developer)
    message(FATAL_ERROR "Settings.xml has no devmode=\"false\" or need_stat=\"false\" to switch on")
endif()
file(WRITE "${DATA_COPY}/Settings.xml" "${counting}")
# The run plays on the scenarios' showcase too: its menu behind the tank's round menu button.
include("${CMAKE_CURRENT_LIST_DIR}/../../app/showcase/showcase.cmake")
