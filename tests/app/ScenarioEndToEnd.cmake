# Runs one scenario in the game program: the program on a copy of the data under a display of its
# own, "-scenario=" the file, its screenshots in WORK/run-<n>/. The scenario's verdict is the
# program's exit code. With RUNS=2 it runs twice at the same time on fresh copies (each run a
# single run of this script in WORK/run-<n>/), and every screenshot of the second run must be
# byte for byte the first's.
# A file <name>.check.cmake beside the scenario judges what a passed run left (its save, its log):
# it is included after each run with RUN_FOLDER, USER (the game's user folder) and SCENARIO_DATA
# (the data the run played on) set; SCREENSAVER names the screensaver program when it is built.
# Before each run a folder <name>.user beside it is copied into the game's user folder (a save to
# start from), and scripts <name>.setup.cmake and <name>.data.cmake beside it prepare the run's
# copy of the data (DATA_COPY, also SCENARIO_DATA) and its environment (SCENARIO_ENV). A scenario
# <name>.then/then.lua beside it plays the program's next start on the same data and user folder
# (the first start's log and save kept as first-log.htm and first-GameInfo.xml), a then.then/then.lua
# inside it the start after that, and so on. A first line
# "-- gallery: <names> <least>" (after "-- frames:") gathers the pictures the run took for the docs'
# gallery into the build's (GalleryGather.cmake).
# With EXPECT_FAILURE the scenario must fail: the program ends with 1, its error output holds the
# text given and the failure's picture is kept.
# In: PROGRAM, DATA, WORK, SCENARIO, FRAMES (the scenario's limit), RUNS (1 unless given),
# EXPECT_FAILURE, SCREENSAVER (when built), SANITIZED (the program's build has the sanitizers).
# A file <name>.data.cmake beside the scenario changes the run's copy of the data first (DATA_COPY).
set(source_data "${DATA}")
include(${CMAKE_CURRENT_LIST_DIR}/../frame/EndToEndCommon.cmake)
if(NOT RUNS)
    set(RUNS 1)
endif()

# A passed run's copies of the data go: a whole test run makes some three hundred of them, which
# would hold gigabytes of the build's disk to its end. A failed run keeps its copies.
function(drop_data_copy folder)
    execute_process(COMMAND chmod -R u+w "${folder}")
    file(REMOVE_RECURSE "${folder}")
endfunction()

function(run_scenario run)
    set(folder "${WORK}/run-${run}")
    file(REMOVE_RECURSE "${folder}")
    file(MAKE_DIRECTORY "${folder}")
    get_filename_component(scenario_folder "${SCENARIO}" DIRECTORY)
    get_filename_component(stem "${SCENARIO}" NAME_WE)
    if(EXISTS "${scenario_folder}/${stem}.data.cmake")
        file(COPY "${source_data}/" DESTINATION "${folder}/data")
        set(data "${folder}/data")
        # Named apart: the scripts this run includes share its scope and may set data and DATA.
        set(own_copy "${data}")
    else()
        set(data "${DATA}")
        set(own_copy "")
    endif()
    get_filename_component(start_folder "${SCENARIO}" DIRECTORY)
    get_filename_component(start_stem "${SCENARIO}" NAME_WE)
    # A folder <name>.user beside the scenario is the game's user folder it starts from (a save).
    if(IS_DIRECTORY "${start_folder}/${start_stem}.user")
        file(COPY "${start_folder}/${start_stem}.user/" DESTINATION "${folder}/user/Quorvel Entertainment/Brinemoor")
    endif()
    # Scripts <name>.setup.cmake and <name>.data.cmake beside the scenario prepare the run: included
    # with RUN_FOLDER and DATA_COPY (also SCENARIO_DATA), the copy of the data it runs on, they may
    # change that copy and the environment, and set SCENARIO_ENV, more NAME=value words for the
    # program's environment.
    set(SCENARIO_ENV "")
    # ---- scenario wrapper ----
    # SCENARIO_WRAPPER, set by those scripts: a command and its words that run the program (the
    # program and its arguments follow them), as one that mounts the data copy read-only for it.
    set(SCENARIO_WRAPPER "")
    # ---- end of scenario wrapper ----
    foreach(kind setup data)
        if(EXISTS "${start_folder}/${start_stem}.${kind}.cmake")
            set(RUN_FOLDER "${folder}")
            set(DATA_COPY "${data}")
            set(SCENARIO_DATA "${data}")
            include("${start_folder}/${start_stem}.${kind}.cmake")
        endif()
    endforeach()
    execute_process(
        COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${folder}/user
                XDG_CONFIG_HOME=${folder}/config SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1
                ASAN_OPTIONS=detect_leaks=0 BRINEMOOR_MESSAGE_BOXES=log ${SCENARIO_ENV}
                ${SCENARIO_WRAPPER} "${PROGRAM}" "-scenario=${SCENARIO}" "-scenario-kit=${CMAKE_CURRENT_LIST_DIR}/scenario-kit.lua" "-scenario-output=${folder}" "-scenario-frames=${FRAMES}" "${data}"
        OUTPUT_FILE "${folder}/output.txt"
        ERROR_FILE "${folder}/errors.txt"
        RESULT_VARIABLE code)
    file(STRINGS "${folder}/output.txt" said REGEX "^scenario: ")
    file(STRINGS "${folder}/errors.txt" errors REGEX "^scenario: |ERROR|runtime error|AddressSanitizer")
    foreach(line IN LISTS said errors)
        message(STATUS "run ${run}: ${line}")
    endforeach()
    if(DEFINED EXPECT_FAILURE)
        file(READ "${folder}/errors.txt" text)
        string(FIND "${text}" "${EXPECT_FAILURE}" at)
        get_filename_component(stem "${SCENARIO}" NAME_WE)
        if(NOT code EQUAL 1 OR at EQUAL -1 OR NOT EXISTS "${folder}/${stem}-failure.png")
            message(FATAL_ERROR "the failing scenario ended with ${code} (1 expected), or its errors lack "
                                "\"${EXPECT_FAILURE}\", or it kept no picture:\n${text}")
        endif()
        message(STATUS "the scenario failed as it should")
        return()
    endif()
    if(NOT code EQUAL 0)
        file(READ "${folder}/errors.txt" text)
        string(LENGTH "${text}" length)
        if(length GREATER 6000)
            math(EXPR start "${length} - 6000")
            string(SUBSTRING "${text}" ${start} -1 text)
        endif()
        message(FATAL_ERROR "the scenario's run ${run} ended with ${code}; its output and pictures are in ${folder}\n${text}")
    endif()
    # A scenario <name>.then/then.lua beside the scenario plays the program's next start on the same
    # data and user folder, its output in then/; the first start's log and save are kept as
    # first-log.htm and first-GameInfo.xml. A then.then/then.lua inside that folder plays the start
    # after it (its output in then/then/), and so on: each reads what the start before it left.
    set(next_scenarios "${start_folder}/${start_stem}.then")
    set(next_output "${folder}/then")
    set(next_count 0)
    while(EXISTS "${next_scenarios}/then.lua")
        math(EXPR next_count "${next_count} + 1")
        set(user_folder "${folder}/user/Quorvel Entertainment/Brinemoor")
        if(next_count EQUAL 1 AND EXISTS "${user_folder}/log.htm")
            file(COPY_FILE "${user_folder}/log.htm" "${folder}/first-log.htm")
        endif()
        if(next_count EQUAL 1 AND EXISTS "${user_folder}/GameInfo.xml")
            file(COPY_FILE "${user_folder}/GameInfo.xml" "${folder}/first-GameInfo.xml")
        endif()
        set(start_name "next start")
        if(next_count GREATER 1)
            set(start_name "start ${next_count} after the first")
        endif()
        file(MAKE_DIRECTORY "${next_output}")
        execute_process(
            COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${folder}/user
                    XDG_CONFIG_HOME=${folder}/config SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1
                    ASAN_OPTIONS=detect_leaks=0 BRINEMOOR_MESSAGE_BOXES=log ${SCENARIO_ENV}
                    ${SCENARIO_WRAPPER} "${PROGRAM}" "-scenario=${next_scenarios}/then.lua" "-scenario-kit=${CMAKE_CURRENT_LIST_DIR}/scenario-kit.lua"
                    "-scenario-output=${next_output}"
                    "-scenario-frames=${FRAMES}" "${data}"
            OUTPUT_FILE "${next_output}/output.txt"
            ERROR_FILE "${next_output}/errors.txt"
            RESULT_VARIABLE code)
        file(STRINGS "${next_output}/output.txt" said REGEX "^scenario: ")
        file(STRINGS "${next_output}/errors.txt" errors REGEX "^scenario: |ERROR|runtime error|AddressSanitizer")
        foreach(line IN LISTS said errors)
            message(STATUS "run ${run}, ${start_name}: ${line}")
        endforeach()
        if(NOT code EQUAL 0)
            file(READ "${next_output}/errors.txt" text)
            message(FATAL_ERROR "the ${start_name} of run ${run} ended with ${code}; its output is in ${next_output}\n${text}")
        endif()
        set(next_scenarios "${next_scenarios}/then.then")
        set(next_output "${next_output}/then")
    endwhile()
    # A gallery scenario says so among its first lines ("-- gallery: <names> <least>", with
    # " jpeg" after them for screenshots that go into the gallery as JPEGs): its pictures go into
    # the build's gallery (GalleryGather.cmake).
    file(STRINGS "${SCENARIO}" gallery_line REGEX "^-- gallery: " LIMIT_COUNT 1)
    if(gallery_line MATCHES "^-- gallery: ([^ ]+) ([0-9]+)( jpeg)?$")
        set(RUN_FOLDER "${folder}")
        set(GALLERY_SHARE "${CMAKE_MATCH_1}")
        set(GALLERY_LEAST "${CMAKE_MATCH_2}")
        set(GALLERY_JPEG "${CMAKE_MATCH_3}")
        include(${CMAKE_CURRENT_LIST_DIR}/GalleryGather.cmake)
    elseif(gallery_line)
        message(FATAL_ERROR "the scenario's gallery line is not \"-- gallery: <names> <least>[ jpeg]\": ${gallery_line}")
    endif()
    get_filename_component(scenario_folder "${SCENARIO}" DIRECTORY)
    get_filename_component(stem "${SCENARIO}" NAME_WE)
    if(EXISTS "${scenario_folder}/${stem}.check.cmake")
        set(RUN_FOLDER "${folder}")
        set(USER "${folder}/user/Quorvel Entertainment/Brinemoor")
        set(SCENARIO_DATA "${data}")
        include("${scenario_folder}/${stem}.check.cmake")
    endif()
    if(own_copy)
        drop_data_copy("${own_copy}")
    endif()
endfunction()

# Two runs compared are the release program's: on a sanitized build's own program the sanitizers
# already watch the scenario's single run, and twice its frames there would only lengthen the pass.
if(RUNS GREATER 1 AND SANITIZED AND "$ENV{BRINEMOOR_END_TO_END_PROGRAM}" STREQUAL "")
    message(STATUS "SKIPPED: the runs are compared on the release program (scripts/test's release pass)")
    drop_data_copy("${DATA}")
    return()
endif()
if(RUNS EQUAL 1)
    run_scenario(1)
    drop_data_copy("${DATA}")
    return()
endif()

# Runs compared are played at the same time, each as a single run of this script in a folder of
# its own (WORK/run-<n>/), on the program chosen here: one run's time, not the sum. Each run's
# output goes to a file (nothing goes through the pipe execute_process puts between them), and is
# shown after both ended.
set(commands "")
foreach(run RANGE 1 ${RUNS})
    list(APPEND commands COMMAND sh -c "exec \"$0\" \"$@\" >\"${WORK}/run-${run}.txt\" 2>&1"
         ${CMAKE_COMMAND} -E env --unset=BRINEMOOR_END_TO_END_PROGRAM ${CMAKE_COMMAND} -DPROGRAM=${PROGRAM}
         -DDATA=${source_data} -DWORK=${WORK}/run-${run} -DSCENARIO=${SCENARIO} -DFRAMES=${FRAMES}
         -P ${CMAKE_CURRENT_LIST_FILE})
endforeach()
execute_process(${commands} RESULTS_VARIABLE codes)
set(failed "")
foreach(run RANGE 1 ${RUNS})
    file(STRINGS "${WORK}/run-${run}.txt" said REGEX "^-- run 1[:,] ")
    foreach(line IN LISTS said)
        string(REGEX REPLACE "^-- run 1" "" line "${line}")
        message(STATUS "run ${run}${line}")
    endforeach()
    math(EXPR at "${run} - 1")
    list(GET codes ${at} code)
    if(NOT code EQUAL 0)
        file(READ "${WORK}/run-${run}.txt" text)
        string(APPEND failed "run ${run} ended with ${code}:\n${text}\n")
    endif()
endforeach()
if(failed)
    message(FATAL_ERROR "${failed}")
endif()

# Every screenshot of the second run is byte for byte the first's.
set(first_run "${WORK}/run-1/run-1")
set(second_run "${WORK}/run-2/run-1")
file(GLOB_RECURSE first RELATIVE "${first_run}" "${first_run}/*.png")
list(FILTER first EXCLUDE REGEX "^(data|user|config)/")
if(NOT first)
    message(FATAL_ERROR "the scenario took no screenshot to compare")
endif()
set(differing "")
foreach(picture IN LISTS first)
    if(NOT EXISTS "${second_run}/${picture}")
        string(APPEND differing "  ${picture}: missing in the second run\n")
        continue()
    endif()
    file(SHA256 "${first_run}/${picture}" a)
    file(SHA256 "${second_run}/${picture}" b)
    if(NOT a STREQUAL b)
        string(APPEND differing "  ${picture}\n")
    endif()
endforeach()
if(differing)
    message(FATAL_ERROR "the second run's screenshots differ from the first's:\n${differing}")
endif()
list(LENGTH first count)
message(STATUS "both runs took the same ${count} screenshots, byte for byte")
drop_data_copy("${DATA}")
