# What the two halves of the session left after their runs, shared by scenarios/session.check.cmake and
# scenarios/session-later.check.cmake (included with RUN_FOLDER, USER and RUNS from
# app/ScenarioEndToEnd.cmake):
#   session_expect_save(<file> <what> <money>)  the save holds the player Coralie, the money and
#       three fish (the bought fish beside the two of the demo tank);
#   session_gallery(<share> <folders>...)  the release program's screenshots NN-name.png of the
#       folders (not their every fourth pixel, NN-name-small.png) into the gallery as JPEGs at
#       full size, under the build folder (with
#       BRINEMOOR_REFRESH_REFERENCES=1 in docs/gallery/, which the README links); the gallery's
#       stale pictures whose names match <share> (a regular expression) go first. The twice test's
#       runs leave the gallery to the single run.

function(session_expect_save file what money)
    file(READ "${file}" save)
    string(FIND "${save}" "name=\"Money\" type=\"int\" value=\"${money}\"" found)
    string(REGEX MATCHALL "<itemInfo [^>]*type=\"fish\"" fish "${save}")
    list(LENGTH fish fishes)
    string(FIND "${save}" "name=\"Coralie\"" named)
    if(found LESS 0 OR NOT fishes EQUAL 3 OR named LESS 0)
        message(FATAL_ERROR "${what} holds ${fishes} fish (3 expected), or not the money ${money} or the player Coralie:\n${save}")
    endif()
endfunction()

function(session_gallery share)
    if("$ENV{BRINEMOOR_END_TO_END_PROGRAM}" STREQUAL "" OR NOT RUNS EQUAL 1)
        return()
    endif()
    find_program(CONVERT convert REQUIRED)
    if("$ENV{BRINEMOOR_REFRESH_REFERENCES}" STREQUAL "" OR "$ENV{BRINEMOOR_REFRESH_REFERENCES}" STREQUAL "0")
        get_filename_component(gallery "${RUN_FOLDER}/../../../gallery" ABSOLUTE)
    else()
        get_filename_component(gallery "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../../../../docs/gallery" ABSOLUTE)
    endif()
    file(MAKE_DIRECTORY "${gallery}")
    file(GLOB old "${gallery}/[0-9][0-9]-*.jpg")
    foreach(picture IN LISTS old)
        get_filename_component(name "${picture}" NAME)
        if(name MATCHES "${share}")
            file(REMOVE "${picture}")
        endif()
    endforeach()
    set(pictures "")
    foreach(folder IN LISTS ARGN)
        file(GLOB taken "${folder}/[0-9][0-9]-*.png")
        foreach(picture IN LISTS taken)
            get_filename_component(name "${picture}" NAME)
            if(name MATCHES "-small\\.png$")
                continue()
            endif()
            if(NOT name MATCHES "${share}")
                message(FATAL_ERROR "the screenshot ${name} is not among this half's numbers (${share})")
            endif()
            list(APPEND pictures "${picture}")
        endforeach()
    endforeach()
    foreach(picture IN LISTS pictures)
        get_filename_component(name "${picture}" NAME_WE)
        execute_process(COMMAND ${CONVERT} "${picture}" -strip -quality 85 "${gallery}/${name}.jpg"
                        RESULT_VARIABLE code)
        if(NOT code EQUAL 0)
            message(FATAL_ERROR "convert could not write ${gallery}/${name}.jpg")
        endif()
    endforeach()
    list(LENGTH pictures count)
    message(STATUS "the gallery: ${count} screenshots of ${share} in ${gallery}")
endfunction()
