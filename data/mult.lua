-- The reef cartoon of the layered animation ("mults.xml", set "Reef"): a fish swims to and fro
-- over the sand, bubbles rise beside the starfish, a coin turns and a twinkle blinks in a
-- swaying ray of light. The engine calls AnimationInit once, AnimationReset to start over and
-- AnimationDo(dt) every frame while the animation plays. Layer coordinates: the viewport's
-- bottom-left corner is (0, 0), y grows upward, the viewport is 500 x 340.

local reefTime = 0
local bubbleStarts = { 0, 95, 190 }

local function PlaceFish(t)
    local fish = Reef.Fish.Swimmer
    fish.x = 250 + 180 * math.sin(t * 0.6)
    fish.y = 190 + 24 * math.sin(t * 1.4)
    fish.angle = 6 * math.cos(t * 1.4)
    -- Facing the way it swims: mirrored while it goes left.
    if math.cos(t * 0.6) >= 0 then
        fish.scaleX = 1
    else
        fish.scaleX = -1
    end
end

local function PlaceBubbles(t)
    local bubbles = { Reef.Symbols.Bubble1, Reef.Symbols.Bubble2, Reef.Symbols.Bubble3 }
    for i, bubble in ipairs(bubbles) do
        local rise = (t * 55 + bubbleStarts[i]) % 285
        bubble.x = 130 + 12 * math.sin(t * 3 + i)
        bubble.y = 50 + rise
        bubble.scale = 0.35 + 0.15 * i + rise / 900
    end
end

function AnimationInit()
    SetIdTextScene(0, 0, 0)
    SetAlpha(255)
    -- The sea fills the viewport.
    Reef.Sea.Water.x = 250
    Reef.Sea.Water.y = 170
    local ray = Reef.Light.Ray
    ray.y = 170
    ray.color = Color(255, 255, 230, 48)
    Reef.Symbols.Starfish.x = 96
    Reef.Symbols.Starfish.y = 30
    Reef.Symbols.Starfish.scale = 0.8
    Reef.Symbols.Coin.x = 420
    Reef.Symbols.Coin.y = 24
    Reef.Symbols.Coin.scale = 0.6
end

function AnimationReset()
    reefTime = 0
    PlaceFish(0)
    PlaceBubbles(0)
    Reef.Light.Ray.x = 330
    Reef.Light.Ray.angle = -12
    Reef.Symbols.Twinkle.x = 330
    Reef.Symbols.Twinkle.y = 290
end

function AnimationDo(dt)
    reefTime = reefTime + dt
    PlaceFish(reefTime)
    PlaceBubbles(reefTime)
    Reef.Light.Ray.x = 330 + 30 * math.sin(reefTime * 0.4)
    Reef.Light.Ray.angle = -12 + 4 * math.sin(reefTime * 0.4)
    Reef.Symbols.Twinkle.x = Reef.Light.Ray.x - 20
end
