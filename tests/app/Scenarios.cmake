# Every scenario file tests/**/scenarios/<name>.lua becomes a test that runs the game program on a
# copy of data/ with "-scenario=<file>", under a display of its own; the scenario's pass() or
# fail() is the test's result. The test's name is the folder's words and the file's, then
# "ScenarioEndToEnd" (tests/game/services/scenarios/session.lua:
# GameServicesSessionScenarioEndToEnd), so scripts/test's release pass runs it on the release
# program too. A first line "-- frames: <n>" sets the scenario's limit in frames (20000 unless
# given).
#   brinemoor_register_scenarios(<program target>)
function(brinemoor_scenario_test_name file out)
    file(RELATIVE_PATH relative "${CMAKE_CURRENT_SOURCE_DIR}" "${file}")
    string(REGEX REPLACE "/scenarios/[^/]*$" "" folder "${relative}")
    get_filename_component(stem "${file}" NAME_WE)
    string(REPLACE "/" ";" words "${folder};${stem}")
    set(name "")
    foreach(word IN LISTS words)
        string(REPLACE "-" ";" parts "${word}")
        foreach(part IN LISTS parts)
            string(SUBSTRING "${part}" 0 1 first)
            string(SUBSTRING "${part}" 1 -1 rest)
            string(TOUPPER "${first}" first)
            string(APPEND name "${first}${rest}")
        endforeach()
    endforeach()
    set(${out} "${name}ScenarioEndToEnd" PARENT_SCOPE)
endfunction()

function(brinemoor_register_scenarios program)
    # The screensaver program, when it is built: a scenario's check may start it after the run.
    set(screensaver "")
    if(TARGET BrinemoorScreensaver)
        set(screensaver -DSCREENSAVER=$<TARGET_FILE:BrinemoorScreensaver>)
    endif()
    file(GLOB_RECURSE scenarios CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.lua")
    list(FILTER scenarios INCLUDE REGEX "/scenarios/[^/]+\\.lua$")
    foreach(file IN LISTS scenarios)
        brinemoor_scenario_test_name("${file}" name)
        file(STRINGS "${file}" first LIMIT_COUNT 1)
        set(frames 20000)
        if(first MATCHES "^-- frames: ([0-9]+)")
            set(frames ${CMAKE_MATCH_1})
        endif()
        add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}>
            -DDATA=${PROJECT_SOURCE_DIR}/data -DWORK=${CMAKE_CURRENT_BINARY_DIR}/scenarios/${name}
            -DSCENARIO=${file} -DFRAMES=${frames} ${screensaver}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/app/ScenarioEndToEnd.cmake)
        # A hung program's end; the scenario's own limits are in frames.
        set_tests_properties(${name} PROPERTIES TIMEOUT 1800)
    endforeach()
endfunction()

# The same scenario twice: every screenshot of the second run is byte for byte the first's. The
# release build's tests' program is the one compared.
#   brinemoor_register_scenario_twice(<program target> <scenario file>)
function(brinemoor_register_scenario_twice program file)
    brinemoor_scenario_test_name("${file}" name)
    string(REGEX REPLACE "ScenarioEndToEnd$" "TwiceScenarioEndToEnd" name "${name}")
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}>
        -DDATA=${PROJECT_SOURCE_DIR}/data -DWORK=${CMAKE_CURRENT_BINARY_DIR}/scenarios/${name}
        -DSCENARIO=${file} -DFRAMES=20000 -DRUNS=2 -DSANITIZED=${BRINEMOOR_SANITIZE}
        -P ${CMAKE_CURRENT_SOURCE_DIR}/app/ScenarioEndToEnd.cmake)
    # On a sanitized build's own program it says "SKIPPED:" and stops: the two runs are compared on
    # the release program (scripts/test's release pass), the sanitizers have the scenario's single
    # run.
    set_tests_properties(${name} PROPERTIES TIMEOUT 3600 SKIP_REGULAR_EXPRESSION "SKIPPED:")
endfunction()
