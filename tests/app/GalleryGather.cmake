# The pictures a gallery scenario took for the docs' gallery, gathered after its passed run (included
# by app/ScenarioEndToEnd.cmake with RUN_FOLDER, GALLERY_SHARE, the regular expression of its
# pictures' names ("^4[7-9]-"), and GALLERY_LEAST, how many it takes). The scenario compared each
# picture with docs/gallery/ already; here its pictures, all of its share and no other, go into the
# build folder's gallery (tests/gallery/ of the build, beside tests/scenarios/), whose stale
# pictures of the share go first. With BRINEMOOR_REFRESH_REFERENCES=1 the scenario wrote its
# pictures into docs/gallery/; the share's pictures there that this run did not take go too, so
# that a picture no longer taken leaves the gallery.
file(GLOB taken RELATIVE "${RUN_FOLDER}/gallery" "${RUN_FOLDER}/gallery/*.png")
list(LENGTH taken count)
if(count LESS GALLERY_LEAST)
    message(FATAL_ERROR "only ${count} gallery pictures in ${RUN_FOLDER}/gallery (${GALLERY_LEAST} expected)")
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
foreach(name IN LISTS taken)
    file(COPY_FILE "${RUN_FOLDER}/gallery/${name}" "${build_gallery}/${name}")
endforeach()
message(STATUS "the gallery: ${count} pictures of ${GALLERY_SHARE} in ${build_gallery}")
