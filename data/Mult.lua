-- The reef cartoon: the toolkit menu's cartoon button opens its screen in place of the menu; the
-- layered animation loads the first time it shows ("Upload"), plays from its start each time it
-- opens and stops when its screen goes; the back button returns to the toolkit menu.

local function Cartoon()
    return GUI:getLayer("MultLayer"):getWidget("ReefCartoon")
end

function ShowCartoon(from)
    if not GUI:isLayerLoaded("MultLayer") then
        GUI:LoadLayers("Mult_GUI.xml")
    end
    -- In before the menu goes, so that the pictures both use stay loaded.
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
        Screen:pushLayer("DemoMenu")
        Screen:RemoveLayer("MultLayer")
        WriteMessage("Cartoon: back to the toolkit menu")
    end
end

if DemoMenuHandler then
    local demoMenuHandler = DemoMenuHandler
    function DemoMenuHandler(message)
        if message:is("cartoon", "up") then
            ShowCartoon("DemoMenu")
            return
        end
        demoMenuHandler(message)
    end
end
