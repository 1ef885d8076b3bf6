# Runs the real program three times on a copy of a data folder with a private user folder: the
# first run brings the installed saved game into the user folder, loads it with the description
# tables and saves at exit; the second loads that save; the third finds it damaged, keeps it
# beside and starts from the game's backup of it; the fourth finds it damaged without a backup and
# starts with a default player; later a save that is a FIFO, holds a wrong value, is missing or
# has a million attributes on one element each gives way to its backup. Every run ends with exit
# code 0.
include(${CMAKE_CURRENT_LIST_DIR}/../../frame/EndToEndCommon.cmake)
set(user "${WORK}/Quorvel Entertainment/Brinemoor")
set(save "${user}/GameInfo.xml")

function(run_game label)
    execute_process(
        COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}
                ${CLOSE_AFTER_FRAMES} BRINEMOOR_MESSAGE_BOXES=log SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1
                ASAN_OPTIONS=detect_leaks=0 "${PROGRAM}" "${DATA}"
        RESULT_VARIABLE result
        TIMEOUT ${E2E_LIMIT_90})
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${label}: Brinemoor ended with ${result}")
    endif()
    file(READ "${user}/log.htm" log)
    set(log "${log}" PARENT_SCOPE)
endfunction()

function(expect_in text expected label)
    string(FIND "${text}" "${expected}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "${label}: no \"${expected}\" in:\n${text}")
    endif()
endfunction()

run_game("first run")
expect_in("${log}" "Game state loaded: 1 player(s)" "first run")
expect_in("${log}" "Game saved to ${save}" "first run")
if(NOT EXISTS "${save}")
    message(FATAL_ERROR "first run: no saved game at ${save}")
endif()
file(READ "${save}" saved)
expect_in("${saved}" "<Players>" "saved game")
expect_in("${saved}" "uniqueName" "saved game")
# The default player's name starts with a control character, which XML may not hold even as a
# character reference.
string(FIND "${saved}" "&#x" reference)
if(NOT reference EQUAL -1)
    message(FATAL_ERROR "the saved game holds a character reference to a control character")
endif()

run_game("second run")
expect_in("${log}" "Game state loaded: 1 player(s)" "second run")
file(READ "${save}" again)

# A damaged save with the game's own backup beside it (the second run's save rotated the first's
# into it): the game starts from the backup and says so.
file(WRITE "${save}" "<root><GameInfo version_ispy")
run_game("damaged save")
expect_in("${log}" "is damaged; the game starts from its backup ${save}.bak1" "damaged save")
# The player is told in a box; under this test the boxes are log lines.
expect_in("${log}" "Message box &quot;Brinemoor: saved game&quot;: Your saved game could not be read; the game was restored from its last backup" "damaged save")
file(READ "${save}.damaged" kept)
if(NOT kept STREQUAL "<root><GameInfo version_ispy")
    message(FATAL_ERROR "the damaged save was not kept beside: ${kept}")
endif()
# Without a backup that reads: a default player.
file(REMOVE "${save}.bak1" "${save}.bak2")
file(WRITE "${save}" "<root><GameInfo version_ispy")
run_game("damaged save without a backup")
expect_in("${log}" "is damaged; starting with a default player" "damaged save without a backup")
expect_in("${log}" "Message box &quot;Brinemoor: saved game&quot;: Your saved game could not be read; the game starts with a new player" "damaged save without a backup")
file(READ "${save}.damaged.1" kept)
if(NOT kept STREQUAL "<root><GameInfo version_ispy")
    message(FATAL_ERROR "the second damaged save was not kept beside: ${kept}")
endif()
file(READ "${save}" fresh)
expect_in("${fresh}" "<Players>" "save after the damaged one")

# A player at rank 7 who bought tank 5 of the eight tanks the store offers from that rank (the
# tank table prices four): the next start loads every tank and the coins without a word, and the
# save at exit writes them back.
set(tanks "")
foreach(id 2 3 4 5 6 7 8)
    set(bought true)
    if(id GREATER 5)
        set(bought false)
    endif()
    string(APPEND tanks "<TankInfo id=\"${id}\" background=\"WildWest\" name=\"Tank ${id}\" bought=\"${bought}\" pollution=\"0\" />")
endforeach()
string(REPLACE "</TankInfos>" "${tanks}</TankInfos>" five "${fresh}")
string(REGEX REPLACE "name=\"Rank\" type=\"int\" value=\"[0-9]+\"" "name=\"Rank\" type=\"int\" value=\"7\"" five "${five}")
string(REGEX REPLACE "name=\"Money\" type=\"int\" value=\"[0-9]+\"" "name=\"Money\" type=\"int\" value=\"7000\"" five
       "${five}")
if(five STREQUAL fresh)
    message(FATAL_ERROR "the save after the damaged one has no tank records to add to:\n${fresh}")
endif()
file(WRITE "${save}" "${five}")
run_game("tank 5")
foreach(word "tanks the game has" "holds what the game cannot use" "Message box")
    string(FIND "${log}" "${word}" told)
    if(NOT told EQUAL -1)
        message(FATAL_ERROR "tank 5: the start told \"${word}\":\n${log}")
    endif()
endforeach()
file(READ "${save}" kept)
string(REGEX MATCHALL "<TankInfo id=" records "${kept}")
list(LENGTH records count)
if(NOT count EQUAL 8)
    message(FATAL_ERROR "tank 5: the save holds ${count} tanks, not 8:\n${kept}")
endif()
expect_in("${kept}" "name=\"Tank 5\" bought=\"true\"" "tank 5")
string(REGEX MATCH "name=\"Money\" type=\"int\" value=\"([0-9]+)\"" money "${kept}")
if(CMAKE_MATCH_1 LESS 7000)
    message(FATAL_ERROR "tank 5: the save holds ${CMAKE_MATCH_1} coins, not the 7000 the player had")
endif()
file(GLOB copies "${user}/GameInfo.xml.*.invalid*")
if(copies)
    message(FATAL_ERROR "tank 5: a copy of the save was kept as invalid: ${copies}")
endif()

# The save of tank 5, backed up by that start's save, stands in for a played game. Each start
# below finds the save missing, not a regular file or not reading whole, starts from the backup
# and says so; after them all the player of tank 5 is still there.
function(expect_restored label)
    run_game("${label}")
    expect_in("${log}" "the game starts from its backup ${save}.bak1" "${label}")
    expect_in("${log}" "Message box &quot;Brinemoor: saved game&quot;: Your saved game" "${label}")
    file(READ "${save}" restored)
    expect_in("${restored}" "name=\"Tank 5\" bought=\"true\"" "${label}")
    set(log "${log}" PARENT_SCOPE)
endfunction()

file(READ "${save}" played)
file(REMOVE "${save}")
execute_process(COMMAND mkfifo "${save}" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
    message(FATAL_ERROR "no FIFO made at ${save}")
endif()
expect_restored("a FIFO for the save")
expect_in("${log}" "is damaged; the game starts from its backup" "a FIFO for the save")
expect_in("${log}" "(it is not a regular file)" "a FIFO for the save")

file(READ "${save}" now)
string(REGEX REPLACE "name=\"Money\" type=\"int\" value=\"[0-9]+\"" "name=\"Money\" type=\"int\" value=\"r222\"" wrong
       "${now}")
file(WRITE "${save}" "${wrong}")
expect_restored("money r222")
expect_in("${log}" "the value &quot;r222&quot; of &quot;Money&quot; is not a whole number" "money r222")

file(REMOVE "${save}")
expect_restored("no save beside its backups")
expect_in("${log}" "is missing; the game starts from its backup" "no save beside its backups")

# A million attributes of names of their own on the "GameInfo" element (12 MB).
set(block "")
foreach(i RANGE 999)
    string(APPEND block " a${i}=\"\"")
endforeach()
set(crowd "")
foreach(i RANGE 999)
    string(REPLACE " a" " p${i}_" part "${block}")
    string(APPEND crowd "${part}")
endforeach()
file(WRITE "${save}" "<root><GameInfo version_ispy=\"1\"${crowd}/><Players/></root>")
expect_restored("a million attributes")
expect_in("${log}" "(it does not parse: an element with more than 1024 attributes)" "a million attributes")
file(READ "${save}" last)
string(REGEX MATCH "name=\"Money\" type=\"int\" value=\"([0-9]+)\"" money "${last}")
if(CMAKE_MATCH_1 LESS 7000)
    message(FATAL_ERROR "after the damaged saves the save holds ${CMAKE_MATCH_1} coins, not the 7000 the player had")
endif()
