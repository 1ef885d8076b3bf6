-- Steps the partial redraw scenarios share: frames played with each one drawn in parts also drawn
-- whole from the same start and compared (BRINEMOOR_REDRAW_CHECK=1, set by the scenarios'
-- data.cmake); the first frame whose two pictures differ fails the run, naming its first
-- differing pixel.
local steps = {}

local function redraw()
    local r = partial_redraw()
    expect(r, "partial redraw is off")
    return r
end

-- Fails at once when a frame drawn in parts differed from its whole redraw.
function steps.expect_same()
    local r = redraw()
    if r.differing > 0 then
        fail(string.format("frame %d drawn in parts differs from its whole redraw at %d, %d",
                           r.first_frame, r.first_x, r.first_y))
    end
    return r
end

-- n frames, each checked as it comes.
function steps.play(n, what)
    local until_frame = frame() + n
    wait_until(function()
        steps.expect_same()
        return frame() >= until_frame
    end, n + 1, what)
end

-- Until the condition holds, each frame checked.
function steps.play_until(condition, limit, what)
    return wait_until(function()
        steps.expect_same()
        return condition()
    end, limit, what)
end

-- The counts so far, in the run's output.
function steps.report(what)
    local r = steps.expect_same()
    log(string.format("%s: %d frames, %d drawn in parts (%d unchanged), %d whole, %d as drawn; %d checked, %d differing",
                      what, r.frames, r.partial, r.still, r.whole, r.direct, r.checked, r.differing))
    return r
end

return steps
