-- The sponge taken from the tools and the glass wiped in rows 20 pixels apart over the whole
-- height where blots lie, back and forth, until the tank is clean; then the film fades out and the
-- plain cursor comes back. Run with assert(loadfile(scenario_file(".../sponge.lua")))().
press("TankLayer", "SpongePanel")
wait(36, "the sponge in hand")
local points, x0, x1 = {}, 8, 1016
for row = 186, 706, 20 do
    points[#points + 1] = x0
    points[#points + 1] = 768 - row
    points[#points + 1] = x1
    points[#points + 1] = 768 - row
    x0, x1 = x1, x0
end
drag_path(points, 10)
wait_until(function() return pollution() == 0, pollution() end, 1200, "the tank clean")
wait(150, "the film fading out and the plain cursor back")
move(512, 28)
wait(30, "the pointer resting above the tank")
