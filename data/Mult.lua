-- The reef cartoon: ShowCartoon(from) opens its screen in place of the layer `from`; the layered
-- animation loads the first time it shows ("Upload"), plays from its start each time it opens and
-- stops when its screen goes; the back button returns to that layer.

local function Cartoon()
    return GUI:getLayer("MultLayer"):getWidget("ReefCartoon")
end

local cartoonOpenedFrom = nil

function ShowCartoon(from)
    cartoonOpenedFrom = from
    -- In before the screen under it goes, so that the pictures both use stay loaded.
    Screen:pushLayer("MultLayer")
    Screen:RemoveLayer(from)
    local cartoon = Cartoon()
    cartoon:AcceptMessage(Message("Upload"))
    cartoon:AcceptMessage(Message("Reset"))
    cartoon:AcceptMessage(Message("Play"))
    WriteMessage("Cartoon: the reef cartoon plays")
end

function MultLayerHandler(message)
    if message:is("MultBack", "press") then
        local cartoon = Cartoon()
        cartoon:AcceptMessage(Message("Stop"))
        cartoon:AcceptMessage(Message("Release"))
        if cartoonOpenedFrom then
            Screen:pushLayer(cartoonOpenedFrom)
        end
        Screen:RemoveLayer("MultLayer")
        WriteMessage("Cartoon: back to " .. tostring(cartoonOpenedFrom))
    end
end
