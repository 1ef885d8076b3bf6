# The screenshots of a gallery run beside their reference pictures, and the gallery itself.
#   compare_with_references(<screenshot folder> <least number of pictures> <regex of the names>)
# compares every "NN-name.png" of the folder with REFERENCES/NN-name.jpg; the names the regex
# matches are this run's share of the gallery (the stale ones of that share are removed from
# GALLERY before the new ones are written). In: REFERENCES, GALLERY (optional), SESSION_TOLERANCE,
# SESSION_LOOSE_TOLERANCE, SESSION_LOOSE, SESSION_TILE_TOLERANCE, SESSION_STILL, and
# SESSION_CROP_<name> (a geometry of the 512 x 384 picture: only that part of it is compared).
#
# Each step's screenshot beside its reference, both at 512 x 384 and softened a little, so that a
# missing text line, an empty box or a misplaced button shows while the fish and the bubbles,
# which never swim the same way twice, weigh little. The references are JPEG files (small in the
# repository). To take a run's pictures as the new references, run the test with
# BRINEMOOR_REFRESH_REFERENCES=1 in the environment (after looking at every picture): the shrunk
# pictures are then written to REFERENCES instead of being compared. A missing reference is written
# to the artefacts for a maintainer to look at and take.
# On the release program (BRINEMOOR_END_TO_END_PROGRAM, as scripts/test runs it) the full-size
# screenshots also go to a gallery under the build folder (gallery/ beside the test's WORK). Only a
# refresh (BRINEMOOR_REFRESH_REFERENCES=1) writes them to GALLERY, docs/gallery/ of the source tree,
# which the README links: a test run leaves the checkout as it was.
find_program(CONVERT convert REQUIRED)
find_program(COMPARE compare REQUIRED)
function(compare_with_references shots least names)
    file(GLOB pictures "${shots}/[0-9]*.png")
    list(LENGTH pictures count)
    if(count LESS least)
        message(FATAL_ERROR "only ${count} screenshots in ${shots} (${least} expected)")
    endif()
    set(refresh "$ENV{BRINEMOOR_REFRESH_REFERENCES}")
    if(DEFINED GALLERY AND NOT refresh)
        get_filename_component(build_gallery "${WORK}/../gallery" ABSOLUTE)
        set(GALLERY "${build_gallery}")
    endif()
    if(DEFINED GALLERY AND NOT "$ENV{BRINEMOOR_END_TO_END_PROGRAM}" STREQUAL "")
        file(MAKE_DIRECTORY "${GALLERY}")
        file(GLOB old "${GALLERY}/*.jpg")
        foreach(picture IN LISTS old)
            get_filename_component(name "${picture}" NAME)
            if(name MATCHES "${names}")
                file(REMOVE "${picture}")
            endif()
        endforeach()
        foreach(picture IN LISTS pictures)
            get_filename_component(name "${picture}" NAME_WE)
            execute_process(COMMAND ${CONVERT} "${picture}" -strip -quality 85 "${GALLERY}/${name}.jpg")
        endforeach()
        message(STATUS "the gallery: ${count} screenshots in ${GALLERY}")
    endif()
    set(report "")
    set(missing "")
    set(worst "")
    foreach(picture IN LISTS pictures)
        get_filename_component(name "${picture}" NAME_WE)
        if(NOT "${name}.png" MATCHES "${names}")
            message(FATAL_ERROR "the screenshot ${name} is not among this run's names (${names})")
        endif()
        set(small "${shots}/small-${name}.png")
        execute_process(COMMAND ${CONVERT} "${picture}" -resize 512x384! -blur 0x1 "${small}")
        if(refresh)
            execute_process(COMMAND ${CONVERT} "${small}" -strip -quality 92 "${REFERENCES}/${name}.jpg")
            continue()
        endif()
        if(NOT EXISTS "${REFERENCES}/${name}.jpg")
            list(APPEND missing ${name})
            continue()
        endif()
        set(reference "${REFERENCES}/${name}.jpg")
        set(compared "${small}")
        if(DEFINED SESSION_CROP_${name})
            # Only that part of the picture is compared (both shrunk pictures cut alike).
            set(compared "${shots}/cut-${name}.png")
            set(reference "${shots}/cut-reference-${name}.png")
            execute_process(COMMAND ${CONVERT} "${small}" -crop ${SESSION_CROP_${name}} +repage "${compared}")
            execute_process(COMMAND ${CONVERT} "${REFERENCES}/${name}.jpg" -crop ${SESSION_CROP_${name}} +repage
                "${reference}")
        endif()
        execute_process(COMMAND ${COMPARE} -metric RMSE "${compared}" "${reference}" null:
            ERROR_VARIABLE metric RESULT_VARIABLE ignored)
        string(REGEX MATCH "\\(([0-9.e-]+)\\)" matched "${metric}")
        set(distance ${CMAKE_MATCH_1})
        set(limit ${SESSION_TOLERANCE})
        list(FIND SESSION_LOOSE "${name}" loose)
        if(NOT loose EQUAL -1)
            set(limit ${SESSION_LOOSE_TOLERANCE})
        endif()
        string(APPEND report "  ${name}: ${distance} (at most ${limit})")
        if(distance STREQUAL "" OR distance GREATER limit)
            list(APPEND worst "${name} (${distance})")
        endif()
        list(FIND SESSION_STILL "${name}" still)
        if(NOT still EQUAL -1)
            # Tiles of 32 x 32 over the part compared (the whole picture: 16 x 12 of them).
            set(tiles 16x12)
            if(DEFINED SESSION_CROP_${name})
                string(REGEX MATCH "^([0-9]+)x([0-9]+)" size "${SESSION_CROP_${name}}")
                math(EXPR across "(${CMAKE_MATCH_1} + 16) / 32")
                math(EXPR down "(${CMAKE_MATCH_2} + 16) / 32")
                set(tiles ${across}x${down})
            endif()
            execute_process(COMMAND ${CONVERT} "${compared}" "${reference}" -compose difference -composite
                -colorspace gray -scale ${tiles}! -format "%[fx:maxima]" info: OUTPUT_VARIABLE tile)
            string(APPEND report ", worst tile ${tile} (at most ${SESSION_TILE_TOLERANCE})")
            if(tile STREQUAL "" OR tile GREATER ${SESSION_TILE_TOLERANCE})
                list(APPEND worst "${name} (tile ${tile})")
            endif()
        endif()
        string(APPEND report "\n")
    endforeach()
    if(refresh)
        message(STATUS "the references in ${REFERENCES} are now this run's ${count} pictures")
        return()
    endif()
    message(STATUS "screenshots against their references (RMSE):\n${report}")
    if(worst)
        message(FATAL_ERROR "off their references (RMSE above the limit): ${worst}\n${report}")
    endif()
    if(missing)
        message(FATAL_ERROR "no reference for ${missing}: the shrunk pictures are in ${shots}/small-*.png")
    endif()
endfunction()
