# The player of the tank screen's drawn controls scenario starts as the modes scenario's does: a
# coral and a star in the inventory, 3000 coins, rank 2.
include("${CMAKE_CURRENT_LIST_DIR}/../../game/screen/scenarios/modes.data.cmake")
