# After the decoration events scenario (included by app/ScenarioEndToEnd.cmake with RUN_FOLDER,
# USER and DATA_COPY, the run's copy of the data): the fan shell's picture is a permanent state
# that its idle and shining states both show; a click where the picture (its event's mask) is
# opaque starts its event "Shine", whose state adds an effect layer: a pearly glow and sparkles
# over the shell. The developer editor saved the shell with its top edge lowered, its fish point
# raised and the fish's direction there turned, read it again, and saved the weed with a taller
# sway mesh: the data copy's decorations file holds the edits. Shift+C took the decorations out of
# the tank. The data is read without a decorations error.
find_program(COMPARE compare REQUIRED)
set(user "${USER}")
set(shots "${RUN_FOLDER}/shots")
file(READ "${user}/log.htm" log)
foreach(expected "Tank: the decoration Decor_Shell plays its event Shine" "Application shutdown!")
    string(FIND "${log}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${log}")
    endif()
endforeach()
foreach(unwanted "Decorations.xml error" "LUA: Error in call")
    string(FIND "${log}" "${unwanted}" position)
    if(NOT position EQUAL -1)
        message(FATAL_ERROR "log.htm has \"${unwanted}\":\n${log}")
    endif()
endforeach()
# Around the shell (on the floor left of the middle), the most pixels any shot while it shines
# changed from the shot before the click, in per mille.
set(most 0)
file(GLOB shines "${shots}/shine-*.png")
foreach(shine IN LISTS shines)
    execute_process(COMMAND ${COMPARE} -metric AE -fuzz 8% "${shots}/before.png" "${shine}"
                            -crop 200x140+354+490 +repage null:
        ERROR_VARIABLE count RESULT_VARIABLE failed)
    math(EXPR permille "${count} * 1000 / 28000")
    if(permille GREATER most)
        set(most ${permille})
    endif()
endforeach()
message(STATUS "the shining shell changes ${most} per mille around it")
if(most LESS 8)
    message(FATAL_ERROR "the shell's shine does not show: ${most} per mille around it changed")
endif()
# The developer editor's save: the shell's element in the data copy's decorations file has the top
# edge the editor lowered, its permanent states written again (the picture and the sparkle, in
# the order of their names) and its own states and events as they were; the decorations after it
# are still there, and the file was read again without an error.
file(READ "${DATA_COPY}/ISpyDecorations.xml" decorations)
string(REGEX MATCH "<Decor_Shell[^>]*>.*</Decor_Shell>" shell "${decorations}")
if(shell STREQUAL "")
    message(FATAL_ERROR "the decorations file lost the shell:\n${decorations}")
endif()
string(REGEX MATCH "topY=\"([0-9]+)\"" top "${shell}")
if(NOT CMAKE_MATCH_1 GREATER 0)
    message(FATAL_ERROR "the editor's save did not write the lowered top edge:\n${shell}")
endif()
string(REGEX MATCH "<PerState t=\"picture\">[ \t\r\n]*<item t=\"static\" texId=\"Decor_Shell\"[ ]*/>[ \t\r\n]*</PerState>[ \t\r\n]*<PerState t=\"sparkle\">[ \t\r\n]*<item t=\"effect\" x=\"48\" y=\"40\" name=\"ShellShine\" minPause=\"1.000000\" maxPause=\"2.000000\"[ ]*/>"
       permanent "${shell}")
if(permanent STREQUAL "")
    message(FATAL_ERROR "the editor's save did not write the shell's permanent states:\n${shell}")
endif()
# The fish point raised: written back in the picture's frame, higher than the 26 it was read with.
string(REGEX MATCH "<fPoint eName=\"Shine\">[ \t\r\n]*<pos x=\"48\" y=\"([0-9]+)\" z=\"20\"" point "${shell}")
if(NOT CMAKE_MATCH_1 GREATER 26)
    message(FATAL_ERROR "the editor's save did not write the raised fish point:\n${shell}")
endif()
# The fish's direction turned about the vertical: no longer straight along x (written with "%f").
string(REGEX MATCH "<fPoint eName=\"Shine\">[ \t\r\n]*<pos [^>]*>[ \t\r\n]*<gr x=\"(-?[0-9]+\\.[0-9]+)\" y=\"(-?[0-9]+\\.[0-9]+)\" z=\"(-?[0-9]+\\.[0-9]+)\""
       direction "${shell}")
if(direction STREQUAL "" OR CMAKE_MATCH_1 STREQUAL "1.000000" OR CMAKE_MATCH_3 STREQUAL "0.000000")
    message(FATAL_ERROR "the editor's save did not write the turned direction of the fish point:\n${shell}")
endif()
foreach(kept "<State t=\"shine\">" "eName=\"Shine\"" "eComb=\"shine(2.5)\"" "maskId=\"Decor_Shell\"" "<fPoint eName=\"Shine\">")
    string(FIND "${shell}" "${kept}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "the editor's save lost ${kept}:\n${shell}")
    endif()
endforeach()
string(FIND "${decorations}" "</Decor_Shell>" shellEnd)
string(FIND "${decorations}" "<Decor_Weed " weed)
if(weed LESS shellEnd)
    message(FATAL_ERROR "the shell is no longer in its place before the weed:\n${decorations}")
endif()
message(STATUS "the editor saved the shell with ${top}")
# The weed's save: its sway, a permanent state, written with its mesh two rows (or, with the keys'
# repeat on a slow machine, more) taller than the 8 it was read with, the values as whole numbers
# and no time scale (it is 1); its fast state kept as it was.
string(REGEX MATCH "<Decor_Weed[^>]*>.*</Decor_Weed>" weed "${decorations}")
string(REGEX MATCH "<PerState t=\"sway\">[ \t\r\n]*<item t=\"mesh\" texId=\"Decor_Weed\" maxShift=\"12\" meshW=\"3\" meshH=\"([0-9]+)\" angle=\"0\"[ ]*/>"
       sway "${weed}")
if(sway STREQUAL "" OR NOT CMAKE_MATCH_1 GREATER 8)
    message(FATAL_ERROR "the editor's save did not write the weed's taller sway mesh:\n${weed}")
endif()
string(FIND "${weed}" "timeScale=\"3.000000\"" fast)
if(fast EQUAL -1)
    message(FATAL_ERROR "the editor's save lost the weed's fast state:\n${weed}")
endif()
message(STATUS "the editor saved the weed: ${sway}")
# Shift+C at the end took every decoration out of the tank: the saved tank keeps its fish only.
file(READ "${user}/GameInfo.xml" saved)
string(REGEX MATCHALL "<itemInfo name=\"[A-Za-z_0-9]+\" type=\"[a-z]+\"" items "${saved}")
string(REGEX MATCHALL "type=\"(beauty|plant)\"" decorationsLeft "${items}")
string(REGEX MATCHALL "type=\"fish\"" fishLeft "${items}")
if(decorationsLeft OR NOT fishLeft)
    message(FATAL_ERROR "Shift+C did not leave the saved tank with its fish only: ${items}")
endif()
# The editor's steps, each as the log tells it.
foreach(step "Tank: the developer editor is on" "Tank: the developer editor selects Decor_Shell"
        "Tank: the developer editor saves Decor_Shell into" "Tank: the developer editor reads Decor_Shell again"
        "Tank: the developer editor selects Decor_Weed" "Tank: the developer editor saves Decor_Weed into")
    string(FIND "${log}" "${step}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${step}\":\n${log}")
    endif()
endforeach()
