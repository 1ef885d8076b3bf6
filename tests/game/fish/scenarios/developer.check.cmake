# After the fish's developer displays scenario (included by app/ScenarioEndToEnd.cmake with
# RUN_FOLDER and USER): B held draws every fish's model box in cyan and its name and size, X held
# the path's vectors and the five model shifts at the right edge; with both let go the tank is as
# before. Control+P poses a fish, Home and End move it along the view line and E, T, M, B set its
# anchor shifts from the pointer. J held shows poured food as models. The developer editor outlines
# the selected rock in red.
set(user "${USER}")
set(shots "${RUN_FOLDER}/shots")
file(READ "${user}/log.htm" log)
foreach(expected "Fish: developer box of" "Fish: developer vectors of" "Food: developer view of a food piece"
        "Fish: developer pose of" "Fish: developer depth of" "EyesShift = (0.0, 5.0, 5.0)"
        "ThroatShift = (0.0, 5.0, 5.0)" "MouthShift = (0.0, 5.0, 5.0)" "BalloonShift = (0.0, 5.0, 5.0)"
        "Tank: the developer editor is on" "Tank: the developer editor selects" "Application shutdown!")
    string(FIND "${log}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "log.htm lacks \"${expected}\":\n${log}")
    endif()
endforeach()
# Home held moves the posed fish away from the eye, End brings it back: the second depth is below
# the first.
string(REGEX MATCHALL "Fish: developer depth of [^ ]+ -?[0-9]+" depths "${log}")
list(LENGTH depths count)
if(count LESS 2)
    message(FATAL_ERROR "the pose keys Home and End logged ${count} depths")
endif()
list(GET depths 0 first)
list(GET depths 1 second)
string(REGEX REPLACE ".* " "" first "${first}")
string(REGEX REPLACE ".* " "" second "${second}")
if(NOT second LESS first)
    message(FATAL_ERROR "End did not bring the posed fish nearer: depth ${first} after Home, ${second} after End")
endif()
find_program(CONVERT convert REQUIRED)
# The share of a part of a shot in a colour (an fx test on u), in parts per hundred thousand.
function(share shot crop test out)
    execute_process(COMMAND ${CONVERT} "${shots}/${shot}.png" -crop ${crop} +repage -fx "(${test}) ? 1 : 0"
                            -format "%[fx:mean*100000]" info:
        OUTPUT_VARIABLE value RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot measure ${shot}.png")
    endif()
    string(REGEX REPLACE "\\..*" "" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
# The boxes' cyan in the water (the tank's own colours hold no pure cyan).
set(cyan "u.r < 0.15 && u.g > 0.85 && u.b > 0.85")
share(box "900x560+0+90" "${cyan}" boxed)
share(plain "900x560+0+90" "${cyan}" unboxed)
# The shifts' green text at the right edge, rows 150 to 250 of the window, left of the buttons.
set(green "u.g > 0.6 && u.r < 0.6 && u.b < 0.4")
share(vectors "200x100+720+150" "${green}" printed)
share(plain "200x100+720+150" "${green}" unprinted)
message(STATUS "cyan boxes: ${boxed} held, ${unboxed} let go (per 100000); shift texts: ${printed} held, ${unprinted} let go")
if(NOT boxed GREATER 0 OR NOT unboxed EQUAL 0)
    message(FATAL_ERROR "the model boxes do not follow the key B: ${boxed} held, ${unboxed} let go (per 100000)")
endif()
if(NOT printed GREATER unprinted)
    message(FATAL_ERROR "the model shifts do not follow the key X: ${printed} held, ${unprinted} let go (per 100000)")
endif()
# The developer editor's frame: the selected rock (on the floor at the left) outlined in pure red,
# which the tank's own colours do not hold.
set(red "u.r > 0.85 && u.g < 0.15 && u.b < 0.15")
share(editor-frame "300x160+120+520" "${red}" framed)
share(plain "300x160+120+520" "${red}" unframed)
message(STATUS "red frame at the rock: ${framed} selected, ${unframed} before (per 100000)")
if(NOT framed GREATER 300 OR NOT unframed EQUAL 0)
    message(FATAL_ERROR "the developer editor does not outline the selected rock: ${framed} selected, "
                        "${unframed} before (per 100000)")
endif()
# The pose taken and let go again (Control+P twice), the editor switched on and off.
string(REGEX MATCHALL "Fish: developer pose of" poses "${log}")
list(LENGTH poses count)
if(count LESS 2)
    message(FATAL_ERROR "Control+P posed and let go ${count} times, not twice")
endif()
string(FIND "${log}" "Tank: the developer editor is off" off)
if(off EQUAL -1)
    message(FATAL_ERROR "log.htm lacks \"Tank: the developer editor is off\"")
endif()
