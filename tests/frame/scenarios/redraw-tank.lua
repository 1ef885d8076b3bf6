-- frames: 6000
start_new_player()
wait(600, "the tank standing")
local r = partial_redraw()
log(string.format("frames %d partial %d still %d whole %d direct %d checked %d differing %d first %s,%s@%s",
    r.frames, r.partial, r.still, r.whole, r.direct, r.checked, r.differing, tostring(r.first_x), tostring(r.first_y), tostring(r.first_frame)))
expect_eq(r.differing, 0, "frames drawn in parts that differ from the whole")
pass()
