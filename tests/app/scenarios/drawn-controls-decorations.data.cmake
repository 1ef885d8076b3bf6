# The drawn decoration controls scenario runs in developer mode, for the developer editor, as the
# decoration events scenario does.
include("${CMAKE_CURRENT_LIST_DIR}/../../game/tank/scenarios/decoration-events.data.cmake")
