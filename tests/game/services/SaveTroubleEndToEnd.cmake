# A user folder that cannot be written and a full one (save-trouble-driver.sh): the player is told
# at start, over the game when a save during play fails (the developer keys are on for the
# rank-up's save), and at the failed save at exit; the previous save stays whole. Skipped (the driver's 77) where
# no mount namespace can be made, and for the sanitized program (E2E_SANITIZED). In: PROGRAM, DATA, WORK, DRIVER.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
if(E2E_SANITIZED)
    # Its boxes come while the game's threads run (E2E_SANITIZED): the release program's run checks them.
    message(FATAL_ERROR "SKIPPED: the sanitized program's boxes may hang; the release pass runs this test")
endif()
find_program(XDOTOOL xdotool REQUIRED)
find_program(IMPORT import REQUIRED)
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
file(READ "${DATA}/Settings.xml" settings)
string(REPLACE "devmode=\"false\"" "devmode=\"true\"" settings "${settings}")
file(WRITE "${DATA}/Settings.xml" "${settings}")
run_driver(result 600 "${PROGRAM}" "${DATA}" "${WORK}" "${WORK}/screenshots")
if(result EQUAL 77)
    message(FATAL_ERROR "SKIPPED: no mount namespace with a tmpfs can be made here")
endif()
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the driver ended with ${result}")
endif()
