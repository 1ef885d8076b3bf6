# Starts the screensaver program's "/s" as the desktop would, through screensaver-driver.sh, on a
# display of its own: the game and the screensaver program are linked into the data copy (the
# screensaver finds the game beside itself), the user folders are inside WORK.
#   run_screensaver(<result variable> <output variable> <screenshot folder>)
# Needs EndToEndCommon.cmake (XVFB_RUN, the scaled limits) and PROGRAM, SCREENSAVER, DATA, WORK.
# SCREENSAVER_HOMES, when set, holds the data and the config home the game's user folders lie in
# (a scenario's run), instead of WORK and WORK/config.
set(SCREENSAVER_DRIVER "${CMAKE_CURRENT_LIST_DIR}/screensaver-driver.sh")
function(run_screensaver result output shots)
    if(NOT EXISTS "${DATA}/Brinemoor")
        file(CREATE_LINK "${PROGRAM}" "${DATA}/Brinemoor" SYMBOLIC)
        file(CREATE_LINK "${SCREENSAVER}" "${DATA}/BrinemoorScreensaver" SYMBOLIC)
    endif()
    set(data_home "${WORK}")
    set(config_home "${WORK}/config")
    if(SCREENSAVER_HOMES)
        list(GET SCREENSAVER_HOMES 0 data_home)
        list(GET SCREENSAVER_HOMES 1 config_home)
    endif()
    execute_process(
        COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${data_home}
                XDG_CONFIG_HOME=${config_home} SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1
                ASAN_OPTIONS=detect_leaks=0 bash "${SCREENSAVER_DRIVER}" "${DATA}/BrinemoorScreensaver"
                "${data_home}/Quorvel Entertainment/Brinemoor/log.htm" "${shots}"
        RESULT_VARIABLE code
        OUTPUT_VARIABLE text
        ERROR_VARIABLE text
        TIMEOUT ${E2E_LIMIT_240})
    set(${result} "${code}" PARENT_SCOPE)
    set(${output} "${text}" PARENT_SCOPE)
endfunction()
