# Run by `cmake --install`: writes the desktop entry for the prefix being installed into and puts
# it in share/applications. In: BRINEMOOR_DESKTOP_TEMPLATE, BRINEMOOR_DESKTOP_OUTPUT (set by
# cmake/Install.cmake), CMAKE_INSTALL_PREFIX.

# An Exec argument as a desktop entry wants it (freedesktop.org rules): in double quotes, with ",
# `, $ and \ escaped by a backslash, then the value's own escaping of backslashes, and % doubled.
function(brinemoor_exec_argument path out)
    string(REPLACE "\\" "\\\\" path "${path}")
    string(REPLACE "\"" "\\\"" path "${path}")
    string(REPLACE "`" "\\`" path "${path}")
    string(REPLACE "$" "\\$" path "${path}")
    string(REPLACE "\\" "\\\\" path "${path}")
    string(REPLACE "%" "%%" path "${path}")
    set(${out} "\"${path}\"" PARENT_SCOPE)
endfunction()

brinemoor_exec_argument("${CMAKE_INSTALL_PREFIX}/bin/Brinemoor" BRINEMOOR_DESKTOP_EXEC)
brinemoor_exec_argument("${CMAKE_INSTALL_PREFIX}/bin/BrinemoorScreensaver" screensaver)
set(BRINEMOOR_DESKTOP_SCREENSAVER_EXEC "${screensaver} /s")
configure_file("${BRINEMOOR_DESKTOP_TEMPLATE}" "${BRINEMOOR_DESKTOP_OUTPUT}" @ONLY)
file(INSTALL "${BRINEMOOR_DESKTOP_OUTPUT}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
