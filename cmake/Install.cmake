# What `cmake --install` puts where, in the XDG layout under the chosen prefix:
#   bin/                                  Brinemoor, BrinemoorScreensaver, Halomend
#   share/brinemoor/                      the game's data (data/)
#   share/applications/brinemoor.desktop  the menu entry, its Exec naming bin/Brinemoor by its full path
#   share/icons/hicolor/.../brinemoor.*   the icon (scalable SVG, 48 and 256 pixel PNGs)
# The installed game finds its data as "../share/brinemoor" beside its own folder. The build tree
# mirrors that with share/brinemoor, a link to data/, so a program of the build tree started
# without a data folder (by the screensaver program, say) finds the checkout's data the same way.

set(BRINEMOOR_DATA_INSTALL_DIR share/brinemoor)
set(brinemoor_desktop_dir "${PROJECT_SOURCE_DIR}/cmake/desktop")

install(TARGETS Brinemoor BrinemoorScreensaver Halomend RUNTIME DESTINATION bin)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/data/" DESTINATION "${BRINEMOOR_DATA_INSTALL_DIR}")
install(FILES "${brinemoor_desktop_dir}/brinemoor.svg" DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 48 256)
    install(FILES "${brinemoor_desktop_dir}/brinemoor-${size}.png" DESTINATION share/icons/hicolor/${size}x${size}/apps
        RENAME brinemoor.png)
endforeach()

# The desktop entry is written at install time: only then is the prefix (--prefix) known.
install(CODE "set(BRINEMOOR_DESKTOP_TEMPLATE \"${brinemoor_desktop_dir}/brinemoor.desktop.in\")
    set(BRINEMOOR_DESKTOP_OUTPUT \"${CMAKE_BINARY_DIR}/brinemoor.desktop\")")
install(SCRIPT "${PROJECT_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake")

file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/share")
if(NOT EXISTS "${CMAKE_BINARY_DIR}/${BRINEMOOR_DATA_INSTALL_DIR}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/data" "${CMAKE_BINARY_DIR}/${BRINEMOOR_DATA_INSTALL_DIR}" SYMBOLIC)
endif()
