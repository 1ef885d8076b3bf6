-- frames: 9000
-- A decoration's own event on the demo data in developer mode (decoration-events.data.cmake): a
-- click on the fan shell starts its event "Shine", whose state adds a pearly glow and sparkles over
-- it (shots while it shines). Then the developer editor saves the shell with its top edge lowered,
-- its fish point raised and the fish's direction there turned, reads it again, and saves the weed
-- with a taller sway mesh; last, Shift+C takes the decorations out of the tank.
-- The editor's saves are read back from the data copy's decorations file; the next start,
-- decoration-events.then, reads back the save written at the shutdown. Points are the window's pixels, rows from the top.
start_new_player()
wait_until(function() return popup() == nil, popup() end, 600, "the name question gone")
wait(120, "two seconds of the new player's tank")

-- The shell (a decoration in the scene) clicked where its picture is opaque; shots while it shines.
move(40, 68)
wait(18, "the pointer resting at the top left before the picture")
screenshot("shots/before.png")
click(454, 558)
move(40, 68)
-- Around the shell (on the floor left of the middle), the most pixels any shot while it shines
-- changed from the shot before the click, in thousandths.
local most = 0
for i = 1, 8 do
    wait(6, "a tenth of a second of the shell's shine before its picture")
    local shine = screenshot("shots/shine-" .. i .. ".png")
    most = math.max(most, changed_share("shots/before.png", shine, 354, 490, 200, 140, 20.4))
end
expect(logged("Tank: the decoration Decor_Shell plays its event Shine"), "the shell did not play its event Shine")
expect(most >= 8, "the shell's shine does not show: " .. most .. " thousandths around it changed")

-- The developer editor (the key g): the shell, clicked again, is selected; End held with the up
-- arrow lowers its top edge, 6 with the up arrow raises its fish point and 7 with the left arrow
-- turns the fish's direction there; the editor's save writes the shell into the decorations file,
-- and its reset reads the shell again from there.
local function hold(first, second, frames)
    key_down(first)
    key_down(second)
    wait(frames, "the keys held")
    key_up(second)
    key_up(first)
    wait(12, "the keys' release taken")
end
type("g")
wait(6, "the developer editor on")
click(454, 558)
wait(12, "the shell selected")
hold("End", "Up", 18)
hold("6", "Up", 18)
hold("7", "Left", 18)
wait(6, "the editor's last key taken before the picture")
screenshot("shots/editor.png")
press("TankLayer", "SaveSelectedDecoration")
wait(18, "the editor's save taken")
press("TankLayer", "ResetDecoration")
wait(18, "the editor's reset taken")
-- The weed, clicked at its foot, is selected; the mouse over the mesh values of its sway in the
-- editor's list (right-aligned at the top right) picks that layer, two presses of the up arrow make
-- its mesh two rows taller, and the save writes the weed.
click(610, 623)
wait(12, "the weed selected")
move(955, 182)
wait(18, "the pointer resting on the sway's mesh values")
for _ = 1, 2 do
    key_down("Up")
    wait(12, "the up arrow held")
    key_up("Up")
    wait(12, "the up arrow's release taken")
end
screenshot("shots/plant.png")
press("TankLayer", "SaveSelectedDecoration")
wait(18, "the editor's save of the weed taken")
for _, step in ipairs({"Tank: the developer editor is on", "Tank: the developer editor selects Decor_Shell",
                       "Tank: the developer editor saves Decor_Shell into",
                       "Tank: the developer editor reads Decor_Shell again",
                       "Tank: the developer editor selects Decor_Weed", "Tank: the developer editor saves Decor_Weed into"}) do
    expect(logged(step), "the editor's step \"" .. step .. "\" not told")
end
-- The developer editor's save: the shell's element in the data copy's decorations file has the top
-- edge the editor lowered, its permanent states written again (the picture and the sparkle, in the
-- order of their names) and its own states and events as they were; the decorations after it are
-- still there, and the file was read again without an error.
local file = data_file("ISpyDecorations.xml") or ""
local shell = file:match("<Decor_Shell[^>]*>.*</Decor_Shell>")
expect(shell, "the decorations file lost the shell")
expect(tonumber(shell:match('topY="(%d+)"') or 0) > 0, "the editor's save did not write the lowered top edge:\n" .. shell)
expect(shell:find('<PerState t="picture">%s*<item t="static" texId="Decor_Shell" */>%s*</PerState>%s*'
                  .. '<PerState t="sparkle">%s*<item t="effect" x="48" y="40" name="ShellShine" minPause="1%.000000" '
                  .. 'maxPause="2%.000000" */>'),
       "the editor's save did not write the shell's permanent states:\n" .. shell)
-- The fish point raised: written back in the picture's frame, higher than the 26 it was read with.
local point = shell:match('<fPoint eName="Shine">%s*<pos x="48" y="(%d+)" z="20"')
expect(tonumber(point or 0) > 26, "the editor's save did not write the raised fish point:\n" .. shell)
-- The fish's direction turned about the vertical: no longer straight along x (written with "%f").
local gx, _, gz = shell:match('<fPoint eName="Shine">%s*<pos [^>]*>%s*<gr x="(%-?%d+%.%d+)" y="(%-?%d+%.%d+)" '
                              .. 'z="(%-?%d+%.%d+)"')
expect(gx and gx ~= "1.000000" and gz ~= "0.000000",
       "the editor's save did not write the turned direction of the fish point:\n" .. shell)
for _, kept in ipairs({'<State t="shine">', 'eName="Shine"', 'eComb="shine(2.5)"', 'maskId="Decor_Shell"',
                       '<fPoint eName="Shine">'}) do
    expect(shell:find(kept, 1, true), "the editor's save lost " .. kept .. ":\n" .. shell)
end
local shell_end, weed_at = file:find("</Decor_Shell>", 1, true), file:find("<Decor_Weed ", 1, true)
expect(weed_at and weed_at > shell_end, "the shell is no longer in its place before the weed")
-- The weed's save: its sway, a permanent state, written with its mesh two rows (or, with the keys'
-- repeat on a slow machine, more) taller than the 8 it was read with, the values as whole numbers
-- and no time scale (it is 1); its fast state kept as it was.
local weed = file:match("<Decor_Weed[^>]*>.*</Decor_Weed>") or ""
local rows = weed:match('<PerState t="sway">%s*<item t="mesh" texId="Decor_Weed" maxShift="12" meshW="3" '
                        .. 'meshH="(%d+)" angle="0" */>')
expect(tonumber(rows or 0) > 8, "the editor's save did not write the weed's taller sway mesh:\n" .. weed)
expect(weed:find('timeScale="3.000000"', 1, true), "the editor's save lost the weed's fast state:\n" .. weed)
-- Shift+C takes every decoration out of the tank, and the tank is saved without them.
key_down("Left Shift")
type("C")
key_up("Left Shift")
wait_until(function() return #decorations() == 0, #decorations() end, 30, "Shift+C taking the decorations out")
expect_eq(#decorations(), 0, "the decorations after Shift+C")
expect(not logged("Decorations.xml error"), "a decorations error")
expect(not logged("LUA: Error in call"), "a script error")

expect_game_end(600)
key("alt+F4")
wait(600, "the Alt+F4's save and end")
