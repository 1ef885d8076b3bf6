-- The reef cut scene's dive: the fish's own sway on top of its key-framed path. The movie calls
-- Init once, then SwayFish(fish, progress) every frame with the fish's "Object".
local sways = 0

function Init()
    sways = 3
end

function SwayFish(fish, progress)
    local turn = progress * math.pi * 2 * sways
    fish.y = 12 * math.sin(turn)
    fish.angle = 5 * math.cos(turn)
end
