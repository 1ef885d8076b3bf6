# The pictures a gallery scenario took for the docs' gallery, gathered after its passed run (included
# by app/ScenarioEndToEnd.cmake with RUN_FOLDER, GALLERY_SHARE, the regular expression of its
# pictures' names ("^4[7-9]-"), GALLERY_LEAST, how many it takes, and GALLERY_JPEG, set for a
# scenario whose screenshots go in as JPEGs). The scenario compared each picture with docs/gallery/
# already; here its pictures, all of its share and no other, go into the build folder's gallery
# (tests/gallery/ of the build, beside tests/scenarios/), whose stale pictures of the share go
# first. With BRINEMOOR_REFRESH_REFERENCES=1 the scenario wrote its pictures into docs/gallery/; the
# share's pictures there that this run did not take go too, so that a picture no longer taken
# leaves the gallery.
# With GALLERY_JPEG the pictures are the screenshots shots/NN-name.png of every start of the run
# (the run's folder and its next starts' then/ folders; not their every fourth pixel,
# NN-name-small.png), written as JPEGs at full size into the build's gallery, and with
# BRINEMOOR_REFRESH_REFERENCES=1 into docs/gallery/ too: only the release program's, the pictures
# players see (the twice test's runs, which run without BRINEMOOR_END_TO_END_PROGRAM, leave the
# gallery to the single run).
if(GALLERY_JPEG)
    if("$ENV{BRINEMOOR_END_TO_END_PROGRAM}" STREQUAL "")
        return()
    endif()
    find_program(CONVERT convert REQUIRED)
    set(shots "")
    set(taken "")
    set(start "${RUN_FOLDER}")
    while(IS_DIRECTORY "${start}")
        file(GLOB pictures RELATIVE "${start}/shots" "${start}/shots/[0-9][0-9]-*.png")
        foreach(name IN LISTS pictures)
            if(NOT name MATCHES "-small\\.png$")
                list(APPEND shots "${start}/shots/${name}")
                string(REGEX REPLACE "\\.png$" ".jpg" name "${name}")
                list(APPEND taken "${name}")
            endif()
        endforeach()
        set(start "${start}/then")
    endwhile()
else()
    file(GLOB taken RELATIVE "${RUN_FOLDER}/gallery" "${RUN_FOLDER}/gallery/*.png")
endif()
list(LENGTH taken count)
if(count LESS GALLERY_LEAST)
    message(FATAL_ERROR "only ${count} gallery pictures of ${RUN_FOLDER} (${GALLERY_LEAST} expected)")
endif()
foreach(name IN LISTS taken)
    if(NOT name MATCHES "${GALLERY_SHARE}")
        message(FATAL_ERROR "the picture ${name} is not among this part's names (${GALLERY_SHARE})")
    endif()
endforeach()

get_filename_component(build_gallery "${RUN_FOLDER}/../../../gallery" ABSOLUTE)
set(galleries "${build_gallery}")
set(refresh "$ENV{BRINEMOOR_REFRESH_REFERENCES}")
if(refresh AND NOT refresh STREQUAL "0")
    get_filename_component(docs_gallery "${CMAKE_CURRENT_LIST_DIR}/../../docs/gallery" ABSOLUTE)
    list(APPEND galleries "${docs_gallery}")
endif()
foreach(gallery IN LISTS galleries)
    file(MAKE_DIRECTORY "${gallery}")
    file(GLOB old RELATIVE "${gallery}" "${gallery}/*.png" "${gallery}/*.jpg")
    foreach(name IN LISTS old)
        list(FIND taken "${name}" kept)
        if(name MATCHES "${GALLERY_SHARE}" AND kept EQUAL -1)
            file(REMOVE "${gallery}/${name}")
        endif()
    endforeach()
endforeach()
if(GALLERY_JPEG)
    foreach(picture IN LISTS shots)
        get_filename_component(name "${picture}" NAME_WE)
        foreach(gallery IN LISTS galleries)
            execute_process(COMMAND ${CONVERT} "${picture}" -strip -quality 85 "${gallery}/${name}.jpg"
                            RESULT_VARIABLE code)
            if(NOT code EQUAL 0)
                message(FATAL_ERROR "convert could not write ${gallery}/${name}.jpg")
            endif()
        endforeach()
    endforeach()
else()
    foreach(name IN LISTS taken)
        file(COPY_FILE "${RUN_FOLDER}/gallery/${name}" "${build_gallery}/${name}")
    endforeach()
endif()
message(STATUS "the gallery: ${count} pictures of ${GALLERY_SHARE} in ${build_gallery}")
