-- Helpers the program and the screens call by name. The game's screens fill them in; until then
-- they note the call and hand over to the next step.
-- The number of fade screens on the stack: a transition's swap of the layer stack starts the count
-- anew, and a snapshot of the stack keeps the count it was taken with.
FadeScreensNumber = 0

function ResetFadeScreens()
    FadeScreensNumber = 0
end

function GetFadeScreensNumber()
    return FadeScreensNumber
end

function SetFadeScreensNumber(number)
    FadeScreensNumber = number
end

function SplashesFunc(message)
    WriteMessage("Splashes: " .. tostring(message:getData()))
end

-- The tank screen asks for the backup tutorial whenever it enters the "Tank" regime; the demo has
-- none.
function CheckForRunBackupTutorial()
end

-- The tank calls this whenever it fills its scene, and a decoration whenever the player picks it
-- up or drops it; the demo's scripts add nothing there.
function InitializeTank()
end

function UserActingWithDecoration(uniqueId)
end

-- An experience star that a fish left has reached the floor.
function StarFallen(...)
end

-- An experience star burst on a click and flies to the experience bar.
function StarExploded(...)
end

-- The exit popup's "Ok" on the tank screen: the game is saved by then.
function OnExitFromGame()
    StopApplication()
end

function FromLoadScreenToTank()
    WriteMessage("Load screen: to the tank")
    -- The tank zooms in behind the fading load screen; a new profile's tank keeps its panels
    -- hidden until the player has a name.
    if Screen:isLayerOnScreen("TankLayer") then
        GUI:getLayer("TankLayer"):getWidget("TankWidget"):AcceptMessage(Message("StartGame"))
    end
end

function FromLoadScreenToScreensaver()
    WriteMessage("Load screen: to the screensaver")
end

-- The load screen's pictures and texts come first: the load screen shows while the rest loads.
function LoadLoadScreenResources()
    LoadResource("resources/Fonts.xml")
    LoadResource("resources/Textures.xml")
    LoadText("text/Texts.xml")
    UploadResourceGroup("LoadScreen")
    UploadResourceGroup("Gui")
end

-- Resource groups of the base data, uploaded at start so that every picture is read once.
BaseResourceGroups = { "Common", "Decorations", "Backgrounds", "Fishes", "ISpy" }

function LoadBaseResources()
    LoadResource("resources/Sounds.xml")
    LoadResource("resources/Models.xml")
    -- Store: the coin animations of the prices.
    LoadResource("resources/Store.xml")
    -- The background upgrades' price coins.
    LoadResource("resources/UpgradeCoins.xml")
    -- The fish's hearts and star trails.
    LoadEffectsGroup("effects/FishEffects.xml", "Fishes")
    -- The tank screen's sparkles, foam and bubbles, and those of the hidden-object mode.
    LoadEffectsGroup("effects/TankEffects.xml", "Common")
    LoadEffectsGroup("effects/ISpyEffects.xml", "ISpy")
    for _, group in ipairs(BaseResourceGroups) do
        UploadResourceGroup(group)
    end
end

-- The splash layer goes once the splashes have faded out.
function SplashesHandler(message)
    if message:is("RemoveSplashes") then
        Screen:RemoveLayer("Splashes")
        WriteMessage("Splashes done")
    end
end

-- After the click and the zoom into the tank the load screen goes, and the tank screen shows.
function LoadScreenHandler(message)
    if message:is("LoadScreen", "Remove") then
        Screen:RemoveLayer("LoadScreen")
        WriteMessage("Load screen removed: the first screen shows")
        if Screen:isLayerOnScreen("TankLayer") then
            -- The fade's end: a new profile is asked for its name (the tank shows once it has one,
            -- start.lua), a named player's logo starts and the tank shows.
            local tank = GUI:getLayer("TankLayer"):getWidget("TankWidget")
            tank:AcceptMessage(Message("FadeFinished"))
            if not gameInfo:getLocalBool("DefaultPlayer", false) then
                tank:AcceptMessage(Message("SetWidgetState", "Tank"))
            end
        end
    end
end

-- ---- hidden-object level editor ----
-- The field asks for the editor's layers with queued messages; each layer closes on "PopLayer"
-- (the combo box after a pick, Escape in the editors).
local EditorLayerRequests = {
    { "PushCombobox", "Combobox1" },
    { "PushCombobox2", "Combobox2" },
    { "PushLayerEditGroup", "EditGroup" },
    { "PushLayerLocalization", "Localization" },
}
-- Topmost first: the combo boxes open above the editors.
local EditorLayerOrder = { "Combobox1", "Combobox2", "Localization", "EditGroup" }

function EditorLayerRequest(message)
    for _, request in ipairs(EditorLayerRequests) do
        local name, layer = request[1], request[2]
        if message:is(name) then
            if not Screen:isLayerOnScreen(layer) then
                Screen:pushLayer(layer)
                WriteMessage("ISpy Editor: layer " .. layer .. " opens")
                if layer == "EditGroup" then
                    GUI:getLayer("ISpyLayer"):BroadcastMessage(Message("InitGroupEditor"))
                elseif layer == "Localization" then
                    GUI:getLayer("Localization"):BroadcastMessage(Message("Init"))
                end
            end
            return true
        end
    end
    return false
end

local function PopEditorLayer()
    for _, layer in ipairs(EditorLayerOrder) do
        if Screen:isLayerOnScreen(layer) then
            Screen:RemoveLayer(layer)
            WriteMessage("ISpy Editor: layer " .. layer .. " closes")
            return
        end
    end
end

-- The editor layers' handler: every message their lists handled comes here once more.
function EditorListLayerHandler(message)
    if EditorLayerRequest(message) then
        return
    end
    if message:is("Command", "combo_save") or message:is("Command", "combo_cancel") then
        -- The edit list's buttons close the edit list only: the command comes here once from the
        -- list and once from its widget, and the second must not close the editor beneath.
        if Screen:isLayerOnScreen("Combobox2") then
            if message:is("Command", "combo_save") then
                GUI:getLayer("Combobox2"):BroadcastMessage(Message("Save"))
            end
            Screen:RemoveLayer("Combobox2")
            WriteMessage("ISpy Editor: layer Combobox2 closes")
        end
    elseif message:is("PopLayer") then
        PopEditorLayer()
    elseif message:is("Command", "cell_save_exit") then
        -- The group editor has saved its groups into the level, the names editor its names and
        -- the level: the one on top closes.
        for _, layer in ipairs({ "Localization", "EditGroup" }) do
            if Screen:isLayerOnScreen(layer) then
                Screen:RemoveLayer(layer)
                WriteMessage("ISpy Editor: layer " .. layer .. " closes")
                return
            end
        end
    end
end
-- ---- end of hidden-object level editor ----
-- ---- store buying ----
-- A fish bought in the store has dived into the tank and swims off; the demo tells no story of it.
function NewFishAppeared(message)
end
-- ---- end of store buying ----

-- A click in the water that no decoration or collectible took: a fish under it reacts
-- (FishBehaviours.lua); with the plain cursor, the water itself ripples and splashes (a drag
-- through the water asks again every few pixels and adds to the ripples the tank makes itself).
function LeftMouseClick(point)
    if FishLeftMouseClick and FishLeftMouseClick(point) then return false end
    local cursor = gameInfo:getGlobalString("CursorMode", "")
    if cursor ~= "" and cursor ~= "CursorPanel" then return false end
    GUI:getLayer("TankLayer"):getWidget("TankWidget"):AcceptMessage(Message("AddRipple"))
    return true
end

-- A click on a decoration: the demo's decorations only play their click sound.
function BeautyMouseDown(...)
end

-- An achievement board came up: the demo's fish have nothing to say about it.
function NewAchievement(...)
end

-- The fish's own story around the tank screen's panels and the store: the demo fish tell none.
function FishEnterInventar(...) end
function FishEnterBackgrounds(...) end
function FishFromShopToMainMenu(...) end
function FishFromMainMenuToShop(...) end
function FishRankUp(...) end
function FishTakeFood(...) end

-- What the tank screen, the store and the change of player hand to the scripts.
dofile("TankHooks.lua")
