# The installed game started where files are not what they should be:
# 1. the user's registry.xml is a FIFO, and a FIFO stands in place of the tank's fish model, of a
#    shader source and of the cube-map DDS texture in the data folder;
# 2. registry.xml is a link to /dev/zero;
# 3. Settings.xml is empty, a folder or a FIFO: the game ends with 0 before any window and says why;
#    SIGTERM ends it while the box for the FIFO is open.
# In 1 and 2 each is refused at once with a line in log.htm; the game opens its window, runs its frames and
# ends with 0 (a FIFO would block its open, /dev/zero be read without end). The program runs from
# an install prefix (a hard link of it in <prefix>/bin, the data in <prefix>/share/brinemoor), the
# one way the game reads and writes its registry at start.
# In: PROGRAM, DATA, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
set(prefix "${WORK}/prefix")
set(shared "${prefix}/share/brinemoor")
set(config "${WORK}/config")
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
file(MAKE_DIRECTORY "${prefix}/bin" "${prefix}/share")
file(RENAME "${DATA}" "${shared}")
file(CREATE_LINK "${PROGRAM}" "${prefix}/bin/Brinemoor" COPY_ON_ERROR)

function(expect_in text expected label)
    string(FIND "${text}" "${expected}" position)
    if(NOT position EQUAL -1)
        return()
    endif()
    message(FATAL_ERROR "${label}: no \"${expected}\" in:\n${text}")
endfunction()

function(fifo path)
    file(REMOVE "${path}")
    execute_process(COMMAND mkfifo "${path}" RESULT_VARIABLE made)
    if(NOT made EQUAL 0)
        message(FATAL_ERROR "no FIFO made at ${path}")
    endif()
endfunction()

function(run_installed label)
    file(REMOVE "${user}/log.htm")
    execute_process(
        COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}
                XDG_CONFIG_HOME=${config} ${CLOSE_AFTER_FRAMES} BRINEMOOR_MESSAGE_BOXES=log
                SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0
                "${prefix}/bin/Brinemoor"
        WORKING_DIRECTORY "${WORK}"
        RESULT_VARIABLE result
        TIMEOUT ${E2E_LIMIT_120})
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${label}: Brinemoor ended with ${result}")
    endif()
    file(READ "${user}/log.htm" log)
    set(log "${log}" PARENT_SCOPE)
    # The frames after loading ran: the game was running, not stuck before its window (the
    # scenario's verdict, the exit code, says that it saw them too).
    if(NOT log MATCHES "Frame times after loading: [1-9][0-9]* frames")
        message(FATAL_ERROR "${label}: no frames after loading in:\n${log}")
    endif()
    expect_in("${log}" "Application shutdown!" "${label}")
endfunction()

# 1. FIFOs for the registry, a model, a shader source and a DDS texture.
file(MAKE_DIRECTORY "${config}/Brinemoor")
fifo("${config}/Brinemoor/registry.xml")
fifo("${shared}/models/fish/Fish_Sunstripe.xml.bin")
fifo("${shared}/shaders/SpriteFog.psh.glsl")
fifo("${shared}/textures/Cubemap.dds")
run_installed("FIFOs")
expect_in("${log}" "Registry: cannot write &quot;InstallPath&quot;: cannot read the registry file ${config}/Brinemoor/registry.xml: not a regular file" "FIFOs")
expect_in("${log}" "Model &quot;models/fish/Fish_Sunstripe.xml.bin&quot;: cannot be read (not a regular file); no model" "FIFOs")
expect_in("${log}" "Shader source shaders/SpriteFog.psh.glsl: not a regular file (a FIFO, a device or a socket); the shader is not made" "FIFOs")
expect_in("${log}" "Cube texture &quot;textures/Cubemap.dds&quot;: cannot be read" "FIFOs")
execute_process(COMMAND test -p "${config}/Brinemoor/registry.xml" RESULT_VARIABLE still)
if(NOT still EQUAL 0)
    message(FATAL_ERROR "FIFOs: the registry FIFO was replaced")
endif()

# 2. The registry as a link to /dev/zero.
file(REMOVE "${config}/Brinemoor/registry.xml")
file(CREATE_LINK /dev/zero "${config}/Brinemoor/registry.xml" SYMBOLIC)
run_installed("/dev/zero")
expect_in("${log}" "Registry: cannot write &quot;InstallPath&quot;: cannot read the registry file ${config}/Brinemoor/registry.xml: not a regular file" "/dev/zero")
if(NOT IS_SYMLINK "${config}/Brinemoor/registry.xml")
    message(FATAL_ERROR "/dev/zero: the link was replaced")
endif()

# 3. Settings.xml empty, a folder or a FIFO: the game ends at once with 0, before any window, and
#    says why on standard error; a file there that cannot be read is told in a box too (a line on
#    standard error here, as BRINEMOOR_MESSAGE_BOXES=log asks), an empty one is not.
file(RENAME "${shared}/Settings.xml" "${WORK}/Settings.xml.kept")
foreach(kind empty folder fifo)
    file(REMOVE_RECURSE "${shared}/Settings.xml")
    if(kind STREQUAL "empty")
        file(WRITE "${shared}/Settings.xml" "")
        set(expected "\"Settings.xml\" is empty")
    elseif(kind STREQUAL "folder")
        file(MAKE_DIRECTORY "${shared}/Settings.xml")
        set(expected "\"Settings.xml\" is a folder, not a file")
    else()
        fifo("${shared}/Settings.xml")
        set(expected "\"Settings.xml\" cannot be read: not a regular file (a FIFO or a device)")
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK} XDG_CONFIG_HOME=${config} SDL_AUDIODRIVER=dummy
                ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 BRINEMOOR_MESSAGE_BOXES=log "${PROGRAM}" "${shared}"
        RESULT_VARIABLE result
        ERROR_VARIABLE err
        TIMEOUT ${E2E_LIMIT_120})
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Settings.xml ${kind}: Brinemoor ended with ${result}")
    endif()
    expect_in("${err}" "Brinemoor: ${expected}; without its settings the game does not start" "Settings.xml ${kind}")
    string(FIND "${err}" "Message box \"Brinemoor: settings\": The game's settings cannot be read: ${expected}." told)
    if(kind STREQUAL "empty" AND NOT told EQUAL -1)
        message(FATAL_ERROR "Settings.xml empty: the player is told in a box:\n${err}")
    elseif(NOT kind STREQUAL "empty" AND told EQUAL -1)
        message(FATAL_ERROR "Settings.xml ${kind}: the player is not told in a box:\n${err}")
    endif()
endforeach()
# The box shown for the FIFO: SIGTERM ends the program while it is open.
execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}
            XDG_CONFIG_HOME=${config} SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0
            bash "${CMAKE_CURRENT_LIST_DIR}/settings-box-driver.sh" "${PROGRAM}" "${shared}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT ${E2E_LIMIT_120})
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Settings.xml box and SIGTERM: the driver ended with ${result}:\n${out}${err}")
endif()
message(STATUS "${out}")
file(REMOVE_RECURSE "${shared}/Settings.xml")
file(RENAME "${WORK}/Settings.xml.kept" "${shared}/Settings.xml")
