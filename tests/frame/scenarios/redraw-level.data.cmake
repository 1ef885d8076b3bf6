# The run plays on the scenarios' showcase (its menu behind the tank's round menu button), each
# frame drawn in parts drawn whole too and compared.
include("${CMAKE_CURRENT_LIST_DIR}/../../app/showcase/showcase.cmake")
list(APPEND SCENARIO_ENV "BRINEMOOR_REDRAW_CHECK=1")
