# Before the gallery's level editor: the data copy's settings turn developer mode on.
file(READ "${DATA_COPY}/Settings.xml" settings)
string(REPLACE "devmode=\"false\"" "devmode=\"true\"" developer "${settings}")
if(developer STREQUAL settings)
    message(FATAL_ERROR "Settings.xml has no devmode=\"false\" to turn on")
endif()
file(WRITE "${DATA_COPY}/Settings.xml" "${developer}")
# The run plays on the scenarios' showcase too: its menu behind the tank's round menu button.
include("${CMAKE_CURRENT_LIST_DIR}/../../../app/showcase/showcase.cmake")
