# The game started on data that is not what it should be, on copies of data/:
# 1. KeyMap.xml and EmptyPlayerInfo.xml are folders and the user's GameInfo.xml is a FIFO: every
#    reader refuses them as not regular files, the game runs and ends with 0, nothing blocks;
# 2. start.lua fails deep in its calls: the error box fits the window (the release program's), and
#    once it is closed the game says that it has no first screen and ends (no endless load screen);
# 3. start.lua is a folder: the same, with the box saying that it cannot be opened;
# 4. start.lua is missing: the game says so and ends by itself.
# In: PROGRAM, DATA, WORK, DRIVER.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
set(pristine "${DATA}")
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(shots "${WORK}/screenshots")
file(MAKE_DIRECTORY "${shots}")

function(expect_in text expected label)
    string(FIND "${text}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "${label}: no \"${expected}\" in:\n${text}")
    endif()
endfunction()

# The game on DATA under the test display, its boxes written to the log instead of shown; further
# arguments go to its environment.
function(run_logged result)
    execute_process(
        COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}
                XDG_CONFIG_HOME=${WORK}/config ${ARGN} BRINEMOOR_MESSAGE_BOXES=log SDL_AUDIODRIVER=dummy
                ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0 "${PROGRAM}" "${DATA}"
        RESULT_VARIABLE ran
        TIMEOUT ${E2E_LIMIT_120})
    set(${result} "${ran}" PARENT_SCOPE)
endfunction()

# A fresh copy of the data and an empty user folder for each case.
function(fresh_data name)
    set(DATA "${WORK}/data-${name}" PARENT_SCOPE)
    file(REMOVE_RECURSE "${WORK}/data-${name}" "${WORK}/Quorvel Entertainment")
    file(COPY "${pristine}/" DESTINATION "${WORK}/data-${name}")
endfunction()

# 1. Folders and a FIFO where files are expected.
fresh_data(files)
foreach(name KeyMap.xml EmptyPlayerInfo.xml)
    file(REMOVE "${DATA}/${name}")
    file(MAKE_DIRECTORY "${DATA}/${name}")
endforeach()
file(MAKE_DIRECTORY "${user}")
execute_process(COMMAND mkfifo "${user}/GameInfo.xml" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
    message(FATAL_ERROR "no FIFO made")
endif()
run_logged(result ${CLOSE_AFTER_FRAMES})
if(NOT result EQUAL 0)
    message(FATAL_ERROR "folders and a FIFO: Brinemoor ended with ${result}")
endif()
file(READ "${user}/log.htm" log)
expect_in("${log}" "Not a regular file: KeyMap.xml" "folders and a FIFO")
expect_in("${log}" "Application shutdown!" "folders and a FIFO")

# 2. and 3. A start script that fails, with its box; the sanitized program logs its box instead
# (E2E_SANITIZED), the release program shows it.
foreach(case deep folder)
    fresh_data(${case})
    file(REMOVE "${DATA}/start.lua")
    if(case STREQUAL "deep")
        file(WRITE "${DATA}/start.lua"
             "local function Deep(n, name, count)\n"
             "    if n == 0 then error('deliberately at the bottom of ' .. count .. ' calls') end\n"
             "    return Deep(n - 1, name .. '.', count) + 1\n"
             "end\n"
             "Deep(120, 'level', 120)\n")
        set(expected "deliberately at the bottom of 120 calls")
    else()
        file(MAKE_DIRECTORY "${DATA}/start.lua")
        set(expected "cannot read the script file start.lua: not a regular file")
    endif()
    if(E2E_SANITIZED)
        run_logged(result)
    else()
        run_driver(result 120 "${PROGRAM}" "${DATA}" "${user}/log.htm" "${shots}/box-${case}.png")
    endif()
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "start script ${case}: Brinemoor ended with ${result}")
    endif()
    file(READ "${user}/log.htm" log)
    expect_in("${log}" "${expected}" "start script ${case}")
    if(E2E_SANITIZED)
        expect_in("${log}" "Message box &quot;Error&quot;: Lua error" "start script ${case}")
    endif()
    expect_in("${log}" "start.lua did not run to its end" "start script ${case}")
    expect_in("${log}" "Application shutdown!" "start script ${case}")
endforeach()

# 4. No start script at all.
fresh_data(missing)
file(REMOVE "${DATA}/start.lua")
run_logged(result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "no start script: Brinemoor ended with ${result}")
endif()
file(READ "${user}/log.htm" log)
expect_in("${log}" "start.lua not found in the data folder" "no start script")
expect_in("${log}" "Application shutdown!" "no start script")
