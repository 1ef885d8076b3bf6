-- The scenarios' showcase: a menu of the screens that no player path of the demo's data reaches
-- (the popups of the popup file on their own, the fish view, the reef cartoon, a lost life), with
-- the options, the extras and the hidden-object mode beside them. Only the scenarios load it:
-- showcase.cmake puts this file and ShowcaseLayers.xml into the run's copy of the data and the
-- lines that read both at the end of start.lua.
local function OpenPopup(name)
    local request = Message("PopupGroupLayer", "Init")
    request:getVariables():setString("name", name)
    request:getVariables():setString("callingLayerName", "DemoMenu")
    request:getVariables():setString("callingWidgetName", "controls")
    messageManager:putMessage(request)
end

-- The options popup: its own layer over the first screen, opened with the popup file's page.
local function OpenOptions()
    if Screen:isLayerOnScreen("OptionsPopupLayer") then
        return
    end
    Screen:pushLayer("OptionsPopupLayer")
    local request = Message("OptionsPopupLayer", "Init")
    request:getVariables():setString("name", "OptionsPopup")
    request:getVariables():setString("callingLayerName", "DemoMenu")
    request:getVariables():setString("callingWidgetName", "controls")
    messageManager:putMessage(request)
end

-- A hidden-object level opened from the menu returns to the tank screen: the way back is taken over
-- for that one level when it opens (the game reads ISpyLogic.lua again after start.lua).
local function OpenHiddenObjectFromMenu()
    local goToTank = ISpyGoToTank
    function ISpyGoToTank(message)
        ISpyGoToTank = goToTank
        if Screen:isLayerOnScreen("ISpyLayer") then
            Screen:RemoveLayer("ISpyLayer")
        end
        if Screen:isLayerOnScreen("DemoMenu") then
            ShowTankScreen("DemoMenu")
        end
        goToTank(message)
    end
    OpenHiddenObject()
end

local popupOfButton = { newPlayer = "NewPlayerNamePopup", gameMode = "GameModePopup", music = "MusicPopup" }
-- The game-mode popup answers "Ok" for either mode; its buttons say which one.
local modeOfButton = { GameModePopupTimed = "Timed", GameModePopupRelaxed = "Relaxed" }
local chosenMode = nil

function DemoMenuHandler(message)
    local layer = GUI:getLayer("DemoMenu")
    layer:BroadcastMessage(message)
    if message:is("quit", "press") then
        StopApplication()
    elseif message:is("Close") then
        local variables = message:getVariables()
        local result = variables:getString("result")
        if message:getData() == "NewPlayerNamePopup" then
            -- The tank screen names the player: the default player takes the name.
            GUI:getLayer("TankLayer"):getWidget("TankWidget"):AcceptMessage(message)
        elseif message:getData() == "GameModePopup" and result == "Ok" and chosenMode then
            -- The money counter counts up a reward for the choice.
            layer:BroadcastMessage(Message("AddMoneyText", "$25", 300))
        end
        chosenMode = nil
    elseif message:is("options", "up") then
        OpenOptions()
    elseif message:is("toTank", "up") then
        ShowTankScreen("DemoMenu")
    elseif message:is("help", "up") then
        if not Screen:isLayerOnScreen("HelpLayer") then
            Screen:pushLayer("HelpLayer")
        end
    elseif message:is("hiddenObject", "up") or (message:getData() == "up" and message:getPublisher() == "hiddenObject") then
        OpenHiddenObjectFromMenu()
    elseif message:getData() == "up" and modeOfButton[message:getPublisher()] then
        chosenMode = modeOfButton[message:getPublisher()]
    elseif message:getData() == "up" and popupOfButton[message:getPublisher()] then
        OpenPopup(popupOfButton[message:getPublisher()])
    end
end

-- The tank screen's round menu button leads here instead of the main menu: the tank goes and the
-- menu comes.
local tankLayerHandlerBeforeShowcase = TankLayerHandler
function TankLayerHandler(message)
    if message:is("toMenu", "up") then
        Screen:RemoveLayer("TankLayer")
        Screen:pushLayer("DemoMenu")
        return
    end
    tankLayerHandlerBeforeShowcase(message)
end

-- The fish view: a layer of its own over the menu, showing the first species; its buttons and
-- slider go to the view, Back removes the layer.
local fishViewSpecies = 1
local demoMenuHandlerBeforeShowcase = DemoMenuHandler
-- A popup of its own layer over the menu, opened with its page of the popup file.
local function OpenShowcasePopup(layer, name)
    local request = Message(layer, "Init")
    request:getVariables():setString("name", name)
    request:getVariables():setString("callingLayerName", "DemoMenu")
    request:getVariables():setString("callingWidgetName", "controls")
    if not Screen:isLayerOnScreen(layer) then
        Screen:pushLayer(layer)
    end
    GUI:getLayer(layer):BroadcastMessage(request)
end
function DemoMenuHandler(message)
    if message:is("fishView", "up") then
        if not Screen:isLayerOnScreen("FishipediaLayer") then
            Screen:pushLayer("FishipediaLayer")
        end
        local view = GUI:getLayer("FishipediaLayer"):getWidget("FishipediaWidget")
        view:AcceptMessage(Message("set-current-fish", "", fishViewSpecies))
        view:AcceptMessage(Message("Screen", "activate", 1))
        WriteMessage("Fish view: species " .. fishViewSpecies)
        return
    end
    if message:is("priceError", "up") then
        OpenShowcasePopup("PriceErrorPopupLayer", "PriceErrorPopup")
        return
    end
    if message:is("loseLife", "up") then
        OpenShowcasePopup("LoseLifePopupLayer", "LoseLifePopup")
        return
    end
    demoMenuHandlerBeforeShowcase(message)
end


-- The cartoon.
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

-- The extras, through the reef cut scene.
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
WriteMessage("Showcase: the menu is in")
