-- Helpers the program and the screens call by name. The game's screens fill them in; until then
-- they note the call and hand over to the next step.
function ResetFadeScreens()
end

function SplashesFunc(message)
    WriteMessage("Splashes: " .. tostring(message:getData()))
end

function FromLoadScreenToTank()
    WriteMessage("Load screen: to the tank")
end

function FromLoadScreenToScreensaver()
    WriteMessage("Load screen: to the screensaver")
end

-- Resource groups of the base data, uploaded at start so that every picture is read once.
BaseResourceGroups = { "Common", "Gui", "LoadScreen", "Decorations", "Backgrounds", "Fishes", "ISpy" }

function LoadBaseResources()
    LoadResource("resources/Fonts.xml")
    LoadResource("resources/Textures.xml")
    LoadResource("resources/Sounds.xml")
    LoadResource("resources/Models.xml")
    LoadText("text/Texts.xml")
    for _, group in ipairs(BaseResourceGroups) do
        UploadResourceGroup(group)
    end
end
