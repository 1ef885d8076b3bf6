-- The screen transitions, made by the game's controllers from the scripts: the extras screen comes
-- in from the main menu after the reef cut scene, whose last picture fades out over it
-- ("MultCrossFade", the layer "MoviePlayer"); it goes back to the tank through black
-- ("CrossFade", the layer "Cross"); the closing movie fades out before its layer goes ("Fader"),
-- with the input held off meanwhile by the transparent "Cross" layer ("TimedBlockController"). A
-- screen's "... shows" line comes once its transition has ended and it takes input again. Extras.lua runs this file after its own.

-- The layers are read on the first transition.
local function LoadTransitionLayers()
    if not GUI:isLayerLoaded("Cross") then
        GUI:LoadLayers("Transitions_GUI.xml")
    end
end

local function StartController(kind, parameters)
    LoadTransitionLayers()
    kernel:addController(controlFactory:Create(kind, parameters))
    WriteMessage("Transition: " .. kind .. " starts")
end

-- Each swap of the layer stack calls this first; the demo keeps no screens of its own to reset.
function ResetFadeScreens()
end

-- The extras opened from a screen: the reef cut scene plays over it; when it has played to its end
-- the extras screen is swapped in under it and its last picture fades out in one second.
local showExtrasAtOnce = ShowExtras
function ShowExtras(from)
    if not from then
        showExtrasAtOnce(from)
        return
    end
    LoadTransitionLayers()
    Screen:pushLayer("MoviePlayer")
    -- A clip played before is let go first, so that the widget reads the clip afresh.
    local movie = GUI:getLayer("MoviePlayer"):getWidget("MoviePlayerWidget")
    movie:AcceptMessage(Message("ReleaseResource"))
    movie:AcceptMessage(Message("Play", "reef"))
    GUI:getLayer("MoviePlayer"):getWidget("SkipCutScene"):setVisible(true)
end

-- The skip button ends the whole clip at once: the widget reports it finished, as at its end.
function MoviePlayerHandler(message)
    if message:is("SkipCutScene", "press") then
        GUI:getLayer("MoviePlayer"):getWidget("MoviePlayerWidget"):AcceptMessage(Message("SkipScene"))
        return
    end
    if message:is("Finished") then
        GUI:getLayer("MoviePlayer"):getWidget("SkipCutScene"):setVisible(false)
    end
    if message:is("Finished") and not Screen:isLayerOnScreen("ExtrasLayer") then
        local parameters = VariableSet()
        parameters:setString("Layer1", "ExtrasLayer")
        parameters:setString("EndHandler", "ExtrasTransitionEnded")
        StartController("MultCrossFade", parameters)
    end
end

function ExtrasTransitionEnded()
    WriteMessage("Extras: the extras screen shows")
end

-- The extras screen's way back: half a second to black, the tank screen swapped in, half a second
-- back from black.
local extrasLayerHandler = ExtrasLayerHandler
function ExtrasLayerHandler(message)
    if message:is("ExtrasBack", "up") then
        WriteMessage("Extras: back to the tank")
        local parameters = VariableSet()
        parameters:setString("Layer1", "TankLayer")
        parameters:setString("CrossHandler", "TankTransitionCrossed")
        parameters:setString("EndHandler", "TankTransitionEnded")
        StartController("CrossFade", parameters)
        return
    end
    extrasLayerHandler(message)
end

function TankTransitionCrossed()
    WriteMessage("Transition: the tank screen swapped in")
end

function TankTransitionEnded()
    GUI:getLayer("TankLayer"):getWidget("TankWidget"):AcceptMessage(Message("SetWidgetState", "Tank"))
end

-- The closing movie, once asked to close, fades out in half a second and its layer goes.
local movieClosing = false
local endMoviePlayerHandler = EndMoviePlayerHandler
function EndMoviePlayerHandler(message)
    if not message:is("CloseWindow") or not Screen:isLayerOnScreen("EndMoviePlayer") then
        endMoviePlayerHandler(message)
        return
    end
    if movieClosing then
        return
    end
    movieClosing = true
    LoadTransitionLayers()
    local block = VariableSet()
    block:setString("Layer", "Cross")
    block:setFloat("LifeTime", 0.45)
    StartController("TimedBlockController", block)
    local fade = VariableSet()
    fade:setWidget("Widget", GUI:getLayer("EndMoviePlayer"):getWidget("EndMoviePlayerWidget"))
    fade:setColor("To", Color(255, 255, 255, 0))
    fade:setBool("PopLayer", true)
    fade:setString("Layer", "EndMoviePlayer")
    fade:setString("EndHandler", "MovieFadeEnded")
    StartController("Fader", fade)
end

function MovieFadeEnded()
    movieClosing = false
    local movie = GUI:getLayer("EndMoviePlayer"):getWidget("EndMoviePlayerWidget")
    movie:AcceptMessage(Message("Stop"))
    -- The next play starts opaque.
    movie:setColor(Color(255, 255, 255, 255))
    WriteMessage("Extras: the closing movie closed")
end
