-- The layered cartoon of "mults.xml": a bubble rises through the water and starts again at the
-- bottom. The engine calls AnimationInit once after loading, AnimationReset on every reset and
-- AnimationDo every frame with the frame time.
local bubbleSpeed = 60

function AnimationInit()
    Tide.Sea.Water.x = 250
    Tide.Sea.Water.y = 170
    Tide.Sea.Water.color = Color(40, 110, 170, 255)
end

function AnimationReset()
    Tide.Bubbles.Bubble.x = 250
    Tide.Bubbles.Bubble.y = 320
end

function AnimationDo(dt)
    local bubble = Tide.Bubbles.Bubble
    bubble.y = bubble.y - bubbleSpeed * dt
    bubble.x = 250 + 12 * math.sin(bubble.y / 30)
    if bubble.y < 20 then
        AnimationReset()
    end
end
