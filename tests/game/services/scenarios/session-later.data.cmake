# The run plays on the scenarios' showcase: its menu behind the tank's round menu button.
include("${CMAKE_CURRENT_LIST_DIR}/../../../app/showcase/showcase.cmake")
