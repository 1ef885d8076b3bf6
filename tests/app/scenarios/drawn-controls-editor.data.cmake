# The drawn controls editor scenario's settings: the developer mode, which lets F2 switch the level editor on.
file(READ "${DATA_COPY}/Settings.xml" settings)
string(REPLACE "devmode=\"false\"" "devmode=\"true\"" settings "${settings}")
file(WRITE "${DATA_COPY}/Settings.xml" "${settings}")
# The run plays on the scenarios' showcase too: its menu behind the tank's round menu button.
include("${CMAKE_CURRENT_LIST_DIR}/../showcase/showcase.cmake")
