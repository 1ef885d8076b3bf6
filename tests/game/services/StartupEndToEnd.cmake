# The program's start-up from outside, on a copy of a small data folder with private user folders:
# 1. a saved game of another version is replaced by the installed one, the old one kept beside and
#    the user's levels removed; an unknown crash-dump kind is reported; the collector's edition
#    names the log's folder and the title line;
# 2. without "Settings.xml" the program ends with 0 and creates nothing;
# 3. a fatal signal writes one crash report named by version, date, time, process and thread.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
set(environment SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0)

function(expect_in text expected label)
    string(FIND "${text}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "${label}: no \"${expected}\" in:\n${text}")
    endif()
endfunction()

# 1. Version change, crash-dump kind, edition.
set(home "${WORK}/home1")
set(user "${home}/Quorvel Entertainment/Brinemoor Collector's Edition")
file(MAKE_DIRECTORY "${user}/levels/old")
file(WRITE "${user}/GameInfo.xml" "<?xml version=\"1.0\"?>\n<root><GameInfo version_ispy=\"1\"/><Players/></root>\n")
execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${home}
            XDG_CONFIG_HOME=${home}/config ${CLOSE_AFTER_FRAMES} ${environment} "${PROGRAM}" "${DATA}"
    RESULT_VARIABLE result TIMEOUT ${E2E_LIMIT_90})
if(NOT result EQUAL 0)
    message(FATAL_ERROR "run 1: Brinemoor ended with ${result}")
endif()
file(READ "${user}/log.htm" log)
expect_in("${log}" "INI-FILE ERROR: insufficient minidumpType" "run 1")
expect_in("${log}" "Brinemoor Collector's Edition r7" "run 1")
expect_in("${log}" "Start-up fixture started" "run 1")
expect_in("${log}" "Graphics check: OpenGL" "run 1")
expect_in("${log}" "Application shutdown!" "run 1")
file(READ "${user}/GameInfo.xml" save)
expect_in("${save}" "version_ispy=\"2\"" "the replaced save")
file(GLOB backups "${user}/GameInfo.xml.v1.bak*")
if(NOT backups)
    file(GLOB listing "${user}/*")
    message(FATAL_ERROR "run 1: the old save is not kept: ${listing}")
endif()
if(EXISTS "${user}/levels")
    message(FATAL_ERROR "run 1: the old levels are still there")
endif()

# 2. No settings file: exit code 0, nothing created.
set(home "${WORK}/home2")
file(MAKE_DIRECTORY "${home}")
file(RENAME "${DATA}/Settings.xml" "${WORK}/Settings.xml")
file(GLOB_RECURSE before RELATIVE "${DATA}" "${DATA}/*")
execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${home}
            XDG_CONFIG_HOME=${home} ${environment} "${PROGRAM}" "${DATA}"
    RESULT_VARIABLE result TIMEOUT ${E2E_LIMIT_60})
if(NOT result EQUAL 0)
    message(FATAL_ERROR "run 2: Brinemoor ended with ${result}")
endif()
file(GLOB_RECURSE created "${home}/*")
file(GLOB_RECURSE after RELATIVE "${DATA}" "${DATA}/*")
if(created OR NOT before STREQUAL after)
    message(FATAL_ERROR "run 2 created files: ${created} / ${after}")
endif()

# 3. A fatal signal while the game runs.
set(home "${WORK}/home3")
file(READ "${WORK}/Settings.xml" settings)
string(REPLACE "MiniDumpWithAllTheMemory" "MiniDumpWithDataSegs" settings "${settings}")
file(WRITE "${DATA}/Settings.xml" "${settings}")
# The signal comes once the game has started: its window is there (the crash handler is set up
# before the window system starts), found by the program's process within the run's limit.
set(log3 "${home}/Quorvel Entertainment/Brinemoor Collector's Edition/log.htm")
set(driver [=[
"$2" "$3" & pid=$!
deadline=$((SECONDS + $4))
until xdotool search --all --onlyvisible --pid "$pid" --name Brinemoor >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before its window appeared" >&2; exit 3; }
    [ "$SECONDS" -lt "$deadline" ] || { echo "the window never appeared" >&2; kill "$pid"; exit 3; }
    sleep 0.1
done
kill -SEGV "$pid"
wait "$pid"
]=])
execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${home}
            XDG_CONFIG_HOME=${home}/config ${environment} bash -c "${driver}" sh "${log3}" "${PROGRAM}" "${DATA}" ${E2E_LIMIT_60}
    RESULT_VARIABLE result TIMEOUT ${E2E_LIMIT_90})
if(result EQUAL 0)
    message(FATAL_ERROR "run 3: the program ended normally")
endif()
set(dumps "${home}/Quorvel Entertainment/Brinemoor Collector's Edition/CRASHDUMP")
file(GLOB reports RELATIVE "${dumps}" "${dumps}/*")
list(LENGTH reports count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "run 3: ${count} crash reports: ${reports}")
endif()
if(NOT reports MATCHES "^v1\\.0-20[0-9][0-9][01][0-9][0-3][0-9]-[0-2][0-9][0-5][0-9][0-6][0-9]-[0-9]+-[0-9]+\\.dmp$")
    message(FATAL_ERROR "run 3: the report's name does not follow the pattern: ${reports}")
endif()
file(READ "${dumps}/${reports}" report)
expect_in("${report}" "FATAL ERROR: Access violation!" "the crash report")
expect_in("${report}" "Backtrace:" "the crash report")
