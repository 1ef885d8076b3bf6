# A short chain of random kills during play and inside the save (kill-chain.sh, seeded, the seed
# printed): no damaged save and no temporary file after the next start; a played profile killed
# during its play and early, each next start reaching its tank and ending with a clean log. In:
# PROGRAM, DATA, WORK, DRIVER, KILLS, SEED.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
find_program(XDOTOOL xdotool REQUIRED)
find_program(XMLLINT xmllint REQUIRED)
run_driver(result 900 "${PROGRAM}" "${DATA}" "${WORK}/home" ${KILLS} ${SEED})
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the kill chain ended with ${result}")
endif()
