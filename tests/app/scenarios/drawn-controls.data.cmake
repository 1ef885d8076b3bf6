# The player of the drawn controls scenario starts as the store tabs scenario's does: 5000 coins at
# rank 3 (experience 1000).
include("${CMAKE_CURRENT_LIST_DIR}/../../game/store/scenarios/tabs.data.cmake")
# The run plays on the scenarios' showcase too: its menu behind the tank's round menu button.
include("${CMAKE_CURRENT_LIST_DIR}/../showcase/showcase.cmake")
