# The three programs as a player installs them: `cmake --install` of the build that made PROGRAM
# into a fresh prefix (with a blank in its path), then the installed files checked, the desktop
# entry validated, and the installed programs run from the prefix (install-driver.sh): the game on
# its installed data with no argument, the screensaver program's /s (ended by a mouse sweep and by
# a click) and /p, and Halomend on damaged images in the prefix's "converted_png" (Halomend
# repairs "../converted_png" beside its own folder, so for <prefix>/bin/Halomend that is
# <prefix>/converted_png).
# In: PROGRAM (the game of the build to install), DATA, WORK, DRIVER, PANE (the preview pane
# program), FIXTURE (halomend_fixture).
include(${CMAKE_CURRENT_LIST_DIR}/EndToEndCommon.cmake)
find_program(XDOTOOL xdotool REQUIRED)
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)

# The build tree of the program: <build>/src/Brinemoor.
get_filename_component(build "${PROGRAM}" DIRECTORY)
get_filename_component(build "${build}" DIRECTORY)
if(NOT EXISTS "${build}/cmake_install.cmake")
    message(FATAL_ERROR "${PROGRAM} is not in a build tree that can be installed (no ${build}/cmake_install.cmake)")
endif()
set(prefix "${WORK}/the prefix")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${build}" --prefix "${prefix}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install ended with ${result}:\n${output}")
endif()

foreach(file bin/Brinemoor bin/BrinemoorScreensaver bin/Halomend share/brinemoor/Settings.xml
        share/brinemoor/start.lua share/applications/brinemoor.desktop share/icons/hicolor/scalable/apps/brinemoor.svg
        share/icons/hicolor/48x48/apps/brinemoor.png share/icons/hicolor/256x256/apps/brinemoor.png)
    if(NOT EXISTS "${prefix}/${file}")
        message(FATAL_ERROR "the install lacks ${file}:\n${output}")
    endif()
endforeach()
file(GLOB_RECURSE installed RELATIVE "${DATA}" "${DATA}/*")
file(GLOB_RECURSE shipped RELATIVE "${prefix}/share/brinemoor" "${prefix}/share/brinemoor/*")
if(NOT installed STREQUAL shipped)
    message(FATAL_ERROR "share/brinemoor is not the data folder")
endif()

set(entry "${prefix}/share/applications/brinemoor.desktop")
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} "${entry}" RESULT_VARIABLE result OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
file(READ "${entry}" text)
if(NOT result EQUAL 0 OR NOT output STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate ended with ${result}:\n${output}\n${text}")
endif()
foreach(expected "Exec=\"${prefix}/bin/Brinemoor\"\n" "Exec=\"${prefix}/bin/BrinemoorScreensaver\" /s\n" "Icon=brinemoor\n")
    string(FIND "${text}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "the desktop entry lacks \"${expected}\":\n${text}")
    endif()
endforeach()

# The windowed programs.
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
run_driver(result 600 "${prefix}" "${user}/log.htm" "${WORK}/screenshots" "${WORK}/elsewhere" "${PANE}")
if(NOT result EQUAL 0)
    set(log "")
    if(EXISTS "${user}/log.htm")
        file(READ "${user}/log.htm" log)
    endif()
    message(FATAL_ERROR "the install driver ended with ${result}\n${log}")
endif()
if(EXISTS "${WORK}/config/Brinemoor/registry.xml")
    file(READ "${WORK}/config/Brinemoor/registry.xml" registry)
    message(STATUS "the registry file after the runs:\n${registry}")
endif()

# Halomend, installed in <prefix>/bin, on the damaged images of <prefix>/converted_png.
execute_process(COMMAND "${FIXTURE}" make "${prefix}/converted_png" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the damaged images could not be made")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 "${prefix}/bin/Halomend"
    WORKING_DIRECTORY "${WORK}/elsewhere" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the installed Halomend ended with ${result}:\n${output}\n${errors}")
endif()
# One line per image, numbered in order; the three PNG files in any order of the folder listing.
string(REGEX MATCHALL "File [0-9]+/[0-9]+: [^\n]*\n" lines "${output}")
list(LENGTH lines count)
set(faults "")
if(NOT count EQUAL 3 OR NOT output MATCHES "^File 1/3: [^\n]*\nFile 2/3: [^\n]*\nFile 3/3: [^\n]*\n$")
    set(faults "not three numbered lines")
endif()
foreach(path "../converted_png//disc.png" "../converted_png//fish/Edge.PNG" "../converted_png//fish/broken.png")
    string(FIND "${output}" "/3: ${path}\n" position)
    if(position EQUAL -1)
        set(faults "${faults} no line for ${path}")
    endif()
endforeach()
if(faults)
    message(FATAL_ERROR "the installed Halomend printed (${faults}):\n${output}")
endif()
execute_process(COMMAND "${FIXTURE}" check "${prefix}/converted_png" RESULT_VARIABLE result OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the installed Halomend did not repair the images:\n${output}")
endif()
message(STATUS "${output}")
