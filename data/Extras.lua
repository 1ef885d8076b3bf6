-- The extra screens: the extras screen over the toolkit menu, the credits and the concept art it
-- opens, the screensaver options and the screensaver's preview.

-- Opens the extras screen in place of the layer.
function ShowExtras(from)
    if from then
        Screen:RemoveLayer(from)
    end
    Screen:pushLayer("ExtrasLayer")
    WriteMessage("Extras: the extras screen shows")
end

function ExtrasLayerHandler(message)
    if message:is("ExtrasCredits", "up") then
        Screen:pushLayer("CreditsLayer")
        WriteMessage("Extras: the credits show")
        GUI:getLayer("CreditsLayer"):getWidget("CreditsWidget"):AcceptMessage(Message("PrepareCredits"))
    elseif message:is("ExtrasConceptArt", "up") then
        Screen:pushLayer("ConceptArtLayer")
        WriteMessage("Extras: the concept art shows")
    elseif message:is("ExtrasBack", "up") then
        WriteMessage("Extras: back to the tank")
        ShowTankScreen("ExtrasLayer")
    else
        GUI:getLayer("ExtrasLayer"):BroadcastMessage(message)
    end
end

function CreditsLayerHandler(message)
    if message:is("Close", "press") then
        GUI:getLayer("CreditsLayer"):getWidget("CreditsWidget"):AcceptMessage(Message("OnPopCredits"))
        Screen:RemoveLayer("CreditsLayer")
        WriteMessage("Extras: the credits closed")
    else
        GUI:getLayer("CreditsLayer"):BroadcastMessage(message)
    end
end

function ConceptArtLayerHandler(message)
    if message:is("ConceptArt", "Close") then
        Screen:RemoveLayer("ConceptArtLayer")
        WriteMessage("Extras: the concept art closed")
    end
end

-- The screensaver options popup's answer and the preview it starts.
function ScreensaverOptionsLayerHandler(message)
    if message:is("Close", "SSOptionsPopup") then
        WriteMessage("Screensaver options: closed with " .. message:getVariables():getString("result") ..
                     ", screensaver " .. tostring(gameInfo:getGlobalBool("OptionsEnableScreensaver", false)))
        Screen:RemoveLayer("ScreensaverOptionsLayer")
        return
    end
    GUI:getLayer("ScreensaverOptionsLayer"):BroadcastMessage(message)
end

function ScreensaverLayerFunc(message)
    if not Screen:isLayerOnScreen("ScreensaverLayer") then
        Screen:pushLayer("ScreensaverLayer")
    end
    GUI:getLayer("ScreensaverLayer"):getWidget("ScreensaverTankWidget"):AcceptMessage(message)
end

function ScreensaverLayerHandler(message)
    if message:is("ScreensaverLayer", "Close") then
        GUI:getLayer("ScreensaverLayer"):getWidget("ScreensaverTankWidget"):AcceptMessage(Message("ScreensaverLayer", "Release"))
        Screen:RemoveLayer("ScreensaverLayer")
        WriteMessage("Screensaver: the preview closed")
    else
        GUI:getLayer("ScreensaverLayer"):BroadcastMessage(message)
    end
end

-- The toolkit menu's extras button.
if DemoMenuHandler then
    local demoMenuHandler = DemoMenuHandler
    function DemoMenuHandler(message)
        if message:is("extras", "up") then
            ShowExtras("DemoMenu")
            return
        end
        demoMenuHandler(message)
    end
end

-- The credits read their pages from the description file when their layer loads.
gameInfo:LoadDescriptionInfo()
GUI:LoadLayers("Extras_GUI.xml")
