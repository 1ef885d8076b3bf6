# What the play-faults scenarios' checks share (included by their .check.cmake files).

# Fails unless the text holds the expected texts in this order, each after the one before (a text
# given twice must be there twice).
function(play_faults_in_order text)
    set(rest "${text}")
    foreach(expected ${ARGN})
        string(FIND "${rest}" "${expected}" position)
        if(position LESS 0)
            message(FATAL_ERROR "the log lacks \"${expected}\" in its place:\n${text}")
        endif()
        string(LENGTH "${expected}" length)
        math(EXPR position "${position} + ${length}")
        string(SUBSTRING "${rest}" ${position} -1 rest)
    endforeach()
endfunction()

# An integer of the save's player.
function(play_faults_saved_int save name out)
    string(REGEX MATCH "name=\"${name}\" type=\"int\" value=\"(-?[0-9]+)\"" found "${save}")
    if(NOT found)
        message(FATAL_ERROR "the save has no ${name}:\n${save}")
    endif()
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
