# The player of the popups' drawn controls scenario starts as the overlays scenario's does: the
# developer keys on, and the coin achievement five coins short of its first stage.
include("${CMAKE_CURRENT_LIST_DIR}/../../game/popups/scenarios/overlays.setup.cmake")
# The run plays on the scenarios' showcase too: its menu behind the tank's round menu button.
include("${CMAKE_CURRENT_LIST_DIR}/../showcase/showcase.cmake")
