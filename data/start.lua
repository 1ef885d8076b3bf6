-- Brinemoor's start script: runs to its end before the main loop. It loads the base resources and
-- texts and shows the tank screen, whose menu button leads to the main menu.

-- The popup group calls this when a popup starts to move in (it logs "Popup group: <name> in place"
-- once the popup has its full size); the demo's fish have nothing to say about it.
function FishPanelOnScreen(name)
end

-- Store: the tank asks the fish to close their panel when the store closes; the demo fish have none.
function FishClosePanel()
end

function OptionsPopupHandler(message)
    if message:is("Close", "OptionsPopup") then
        WriteMessage("Options: closed with " .. message:getVariables():getString("result") .. ", sound " ..
                     gameInfo:getGlobalInt("OptionsSound", 100) .. ", music " ..
                     gameInfo:getGlobalInt("OptionsMusic", 100) .. ", full screen " ..
                     tostring(gameInfo:getGlobalBool("OptionsFullScreen", false)))
        Screen:RemoveLayer("OptionsPopupLayer")
        return
    end
    -- The popup's screensaver and credits buttons: their screens show over the popup, which waits
    -- under them until they close.
    if message:is("ScreensaverOptionsLayer", "Init") then
        if not Screen:isLayerOnScreen("ScreensaverOptionsLayer") then
            Screen:pushLayer("ScreensaverOptionsLayer")
        end
        GUI:getLayer("ScreensaverOptionsLayer"):getWidget("ScreensaverOptionsWidget"):AcceptMessage(message)
        WriteMessage("Options: the screensaver options show")
        return
    end
    if message:is("Credits", "press") then
        if not Screen:isLayerOnScreen("CreditsLayer") then
            Screen:pushLayer("CreditsLayer")
            GUI:getLayer("CreditsLayer"):getWidget("CreditsWidget"):AcceptMessage(Message("PrepareCredits"))
        end
        WriteMessage("Options: the credits show")
        return
    end
    if message:is("SwitchCheckbox") then
        WriteMessage("Options: " .. message:getData() .. " is now " ..
                     tostring(gameInfo:getGlobalBool(message:getData(), false)))
    end
    GUI:getLayer("OptionsPopupLayer"):BroadcastMessage(message)
end

-- The help screen shows over the first screen until a click or F1.
function HelpHandler(message)
    if message:is("Layer", "Init") then
        GUI:getLayer("HelpLayer"):BroadcastMessage(Message("HelpLayer", "Init"))
    elseif message:is("CloseHelp") then
        Screen:RemoveLayer("HelpLayer")
    else
        GUI:getLayer("HelpLayer"):BroadcastMessage(message)
    end
end

-- The profiles were read before the texts: the tanks still without a name take the default one.
gameInfo:AfterLoadTexts()

-- The saved volumes apply from the start; the window mode was chosen before the window opened.
Sound:SetSoundVolume(gameInfo:getGlobalInt("OptionsSound", 100))
Sound:SetMusicVolume(gameInfo:getGlobalInt("OptionsMusic", 100))
WriteMessage("Options at start: sound " .. gameInfo:getGlobalInt("OptionsSound", 100) .. ", music " ..
             gameInfo:getGlobalInt("OptionsMusic", 100) .. ", full screen " ..
             tostring(gameInfo:getGlobalBool("OptionsFullScreen", false)))
-- The hidden-object mode's scripts.
dofile("ISpyLogic.lua")

-- The tank screen: the popups its panels open come over it, and its round menu button leads to the
-- main menu as the panels' menu button does (the tool in hand dropped); every other message goes on
-- to its widgets (the tank screen hands popup answers and queued requests to its panels).
function TankLayerHandler(message)
    if OpenTankPopup(message) then
        return
    end
    if message:is("toMenu", "up") then
        local tank = GUI:getLayer("TankLayer"):getWidget("TankWidget")
        tank:AcceptMessage(Message("ActivateCursorMode"))
        tank:AcceptMessage(Message("SetWidgetState", "MainMenu"))
        return
    end
    GUI:getLayer("TankLayer"):BroadcastMessage(message)
end

-- The popups that the tank screen's panels open: their layer goes on top of the tank, the opening
-- message to the popup; the answer comes back to the tank screen, and the layer goes.
local tankPopupLayers = { ChangePlayerPopupLayer = "ChangePlayerPopupWidget",
                          TrophiesPopupLayer = "TrophiesPopupWidget", OptionsPopupLayer = "OptionsPopup",
                          SellFishPopupLayer = "SellFishPopupWidget",
                          ExperiencePanelPopupLayer = "ExperiencePanelPopup", RankUpPopupLayer = "RankUpPopup" }

function OpenTankPopup(message)
    local layer = message:getPublisher()
    if message:getData() ~= "Init" or not tankPopupLayers[layer] then
        return false
    end
    if not Screen:isLayerOnScreen(layer) then
        Screen:pushLayer(layer)
    end
    GUI:getLayer(layer):getWidget(tankPopupLayers[layer]):AcceptMessage(message)
    WriteMessage("Tank screen: " .. message:getVariables():getString("name") .. " opens")
    return true
end

-- The trophies buttons call this by name.
function TrophiesPopupLayerFunc(message)
    OpenTankPopup(message)
end

local function TankPopupHandler(layer, message)
    if message:is("Close") then
        WriteMessage("Tank screen: " .. message:getData() .. " closed with " .. message:getVariables():getString("result"))
        Screen:RemoveLayer(layer)
        local tank = GUI:getLayer("TankLayer"):getWidget("TankWidget")
        if message:getData() == "TrophiesPopup" then
            tank:AcceptMessage(Message("SetWidgetState", "Tank"))
        end
        return
    end
    GUI:getLayer(layer):BroadcastMessage(message)
end

function ChangePlayerPopupHandler(message)
    TankPopupHandler("ChangePlayerPopupLayer", message)
end

function TrophiesPopupHandler(message)
    TankPopupHandler("TrophiesPopupLayer", message)
end

function SellFishPopupHandler(message)
    TankPopupHandler("SellFishPopupLayer", message)
end
-- End of the tank screen's popups.

-- Puts the tank screen in place of the layer and shows its tools.
function ShowTankScreen(from)
    Screen:RemoveLayer(from)
    Screen:pushLayer("TankLayer")
    GUI:getLayer("TankLayer"):getWidget("TankWidget"):AcceptMessage(Message("SetWidgetState", "Tank"))
end

-- The decoration mover tells the fish where the hand is; the demo fish take no fright.
function CheckFishesFear(point)
end

-- The tank tutorial's steps: the demo has no turtle to swim in, so a step runs at once.
function FishStartTutorial(message)
    GUI:getLayer("TankLayer"):getWidget("TankWidget"):AcceptMessage(Message("EndWaitTurtle"))
end

function FishFinishTutorial(step)
end

-- The tutorial skipped: the demo's fish have no steps of their own to put away.
function OnSkipTutorial(step)
end

-- The first dirty tank's blot lies in the middle of the water.
function GetPollutionPos()
    return IPoint(448, 400)
end

-- The experience stars the sponge earns burst without a story of their own in the demo.
function StarExploded(message)
end

-- The tank name panel's cups: the demo flies no cup in; the panel lands it after a second, and the
-- cup won needs no story of its own.
function CupFunc(message)
end

function AquariumUpgrade(stage)
end

-- The sponge wiped the last blot away; a dirty-tank step ends with it.
function FishAllCleanedUp(point)
    local tank = GUI:getLayer("TankLayer"):getWidget("TankWidget")
    tank:AcceptMessage(Message("FinishTutorial", "DirtyTank"))
    tank:AcceptMessage(Message("FinishTutorial", "DirtyTank2"))
end

-- ==== fish encyclopedia, experience, rank-up and price-error popups ====
-- The tank screen's panels and fish ask for their popups through TankWidgetFunc with the popup
-- layer's "Init" message: the layer comes over the tank screen and its popup gets the message.
local tankPopupLayers = { "FishipediaPopupLayer", "ExperiencePanelPopupLayer", "RankUpPopupLayer",
                          "PriceErrorPopupLayer" }
function TankWidgetFunc(message)
    for _, name in ipairs(tankPopupLayers) do
        if message:is(name, "Init") then
            if not Screen:isLayerOnScreen(name) then
                Screen:pushLayer(name)
            end
            GUI:getLayer(name):BroadcastMessage(message)
            return
        end
    end
    -- The fish caught with the landing net asks to be sold.
    if OpenTankPopup(message) then
        return
    end
    WriteMessage("TankWidgetFunc: no popup for " .. tostring(message))
end

-- A popup layer's handler: the popup's answer removes the layer, everything else goes to the popup.
local function PopupLayerHandler(layerName, popupName, message)
    if message:is("Close") and message:getData():sub(1, #popupName) == popupName then
        WriteMessage(popupName .. ": closed with " .. message:getVariables():getString("result"))
        Screen:RemoveLayer(layerName)
        return
    end
    GUI:getLayer(layerName):BroadcastMessage(message)
end

function FishipediaPopupLayerHandler(message)
    for _, button in ipairs({ "Left", "Right", "BackToContent", "ClearRotate" }) do
        if message:is("FishipediaPopup" .. button, "up") then
            WriteMessage("Fishipedia: " .. button)
        end
    end
    PopupLayerHandler("FishipediaPopupLayer", "FishipediaPopup", message)
end

-- The grid's buttons call this; their release opens the fish page.
function FishipediaPopupLayerFunc(message)
    if message:is("FishipediaRowButton", "Up") then
        WriteMessage("Fishipedia: fish page " .. message:getVariables():getInt("id"))
        GUI:getLayer("FishipediaPopupLayer"):getWidget("FishipediaPopup"):AcceptMessage(message)
    end
end

function ExperiencePanelPopupLayerHandler(message)
    PopupLayerHandler("ExperiencePanelPopupLayer", "ExperiencePanelPopup", message)
end

function RankUpPopupLayerHandler(message)
    local closing = message:is("Close") and message:getData():sub(1, #"RankUpPopup") == "RankUpPopup"
    PopupLayerHandler("RankUpPopupLayer", "RankUpPopup", message)
    if closing then
        -- The popup's layer has gone: the rank star flies back from the bar's end to its place.
        GUI:getLayer("TankLayer"):getWidget("TankWidget"):AcceptMessage(Message("OnPopRankUpLayer"))
    end
end

function PriceErrorPopupLayerHandler(message)
    PopupLayerHandler("PriceErrorPopupLayer", "PriceErrorPopup", message)
end
-- ==== end of fish encyclopedia, experience, rank-up and price-error popups ====

-- ==== the tank screen's play button ====
-- The tank screen posts "PlayISpy" once the play button has hidden its panels: the hidden-object
-- screen comes over the tank, and the level's end gives the tank screen its regime back. The way
-- back is taken over for this one game (the hidden-object scripts are read after this file).
local tankLayerHandlerBeforePlay = TankLayerHandler
function TankLayerHandler(message)
    if message:is("PlayISpy") then
        WriteMessage("Tank screen: the play button starts the hidden-object mode")
        local goToTank = ISpyGoToTank
        function ISpyGoToTank(back)
            ISpyGoToTank = goToTank
            goToTank(back)
            local tank = GUI:getLayer("TankLayer"):getWidget("TankWidget")
            if back:is("ISpyFinished") then
                tank:AcceptMessage(back)
            else
                tank:AcceptMessage(Message("ISpyFinished", "level"))
            end
            WriteMessage("Tank screen: back from the hidden-object mode")
        end
        OpenHiddenObject()
        return
    end
    tankLayerHandlerBeforePlay(message)
end
-- ==== end of the tank screen's play button ====

-- ==== the decoration sale question ====
-- A decoration asks "InitQuestion" before it is sold (the landing net, or the inventory closing
-- with fewer decorations in the tank): the tank layer's popup group asks the question named by
-- the data, and a yes sells that decoration, or closes the inventory.
local questionBeauty = nil
local tankLayerHandlerBeforeQuestion = TankLayerHandler
function TankLayerHandler(message)
    if message:is("InitQuestion") then
        local variables = message:getVariables()
        questionBeauty = variables:findName("uid_beauty") and variables:getInt("uid_beauty") or nil
        local request = Message("PopupGroupLayer", "Init")
        request:getVariables():setString("name", message:getData())
        request:getVariables():setString("callingLayerName", "TankLayer")
        request:getVariables():setString("callingWidgetName", "TankWidget")
        GUI:getLayer("TankLayer"):getWidget("tankPopups"):AcceptMessage(request)
        WriteMessage("Tank screen: question " .. message:getData())
        return
    end
    if message:is("Close") and message:getData():sub(1, 18) == "QuestionSellBeauty" then
        local result = message:getVariables():getString("result")
        WriteMessage("Tank screen: " .. message:getData() .. " answered " .. result)
        local tank = GUI:getLayer("TankLayer"):getWidget("TankWidget")
        if result == "Ok" and message:getData() == "QuestionSellBeauty_invent" then
            tank:AcceptMessage(Message("CloseDesignPanel"))
        elseif result == "Ok" and questionBeauty then
            local remove = Message("RemoveDecoration")
            remove:getVariables():setInt("uid_beauty", questionBeauty)
            tank:AcceptMessage(remove)
            tank:AcceptMessage(Message("SaveTankInfo", "no_turn"))
        end
        questionBeauty = nil
        return
    end
    tankLayerHandlerBeforeQuestion(message)
end
-- ==== end of the decoration sale question ====

-- ==== the background upgrade buy popup ====
-- The upgrade panel of the backgrounds mode asks for its buy popup with a queued "Init"; the
-- popup's layer comes over the tank and goes once the popup has posted its "Close", which the
-- tank screen's upgrade panel hears too.
local tankLayerHandlerBeforeUpgrade = TankLayerHandler
function TankLayerHandler(message)
    if message:is("BackgroundUpgradeBuyPopup", "Init") then
        if not Screen:isLayerOnScreen("BackgroundUpgradeBuyPopupLayer") then
            Screen:pushLayer("BackgroundUpgradeBuyPopupLayer")
        end
        GUI:getLayer("BackgroundUpgradeBuyPopupLayer"):getWidget("BackgroundUpgradeBuyPopup"):AcceptMessage(message)
        WriteMessage("Tank screen: BackgroundUpgradeBuyPopup opens for " ..
                     message:getVariables():getString("upgradeName"))
        return
    end
    tankLayerHandlerBeforeUpgrade(message)
end

function BackgroundUpgradeBuyPopupHandler(message)
    if message:is("Close", "BackgroundUpgradeBuyPopup") then
        Screen:RemoveLayer("BackgroundUpgradeBuyPopupLayer")
        WriteMessage("Tank screen: BackgroundUpgradeBuyPopup closed")
        GUI:getLayer("TankLayer"):getWidget("TankWidget"):AcceptMessage(message)
        return
    end
    GUI:getLayer("BackgroundUpgradeBuyPopupLayer"):BroadcastMessage(message)
end
-- ==== end of the background upgrade buy popup ====
-- ==== the first start's name question ====
-- The tank screen asks a new profile for its name once the load screen has faded; the popup's
-- answer renames the player at the tank screen, and its copy comes here: the tank shows, or, when
-- another profile has that name, the question comes again.
local tankLayerHandlerBeforeName = TankLayerHandler
function TankLayerHandler(message)
    if message:is("Close", "NewPlayerNamePopup") then
        if gameInfo:getLocalBool("DefaultPlayer", false) then
            local request = Message("PopupGroupLayer", "Init")
            request:getVariables():setString("name", "NewPlayerNamePopup")
            request:getVariables():setString("callingLayerName", "TankLayer")
            request:getVariables():setString("callingWidgetName", "TankWidget")
            messageManager:putMessage(request)
        else
            GUI:getLayer("TankLayer"):getWidget("TankWidget"):AcceptMessage(Message("SetWidgetState", "Tank"))
        end
        return
    end
    tankLayerHandlerBeforeName(message)
end
-- ==== end of the first start's name question ====
-- ==== the other-games popups: the free-coin offer and the free decoration ====
-- Each opens on the message named like its widget, on a layer of its own over the tank screen. Once
-- the popup has answered, the widget settles the offer ("OnHideFreeItemWidget": the coins or the
-- decoration after a tried game, the store again after an untried free item) and the layer goes.
local otherGamesLayers = { OtherGamesPopupWidget = "OtherGamesPopupLayer", FreeItemPopupWidget = "FreeItemPopupLayer" }
local tankWidgetFuncBeforeOtherGames = TankWidgetFunc
function TankWidgetFunc(message)
    local widget = message:getPublisher()
    local layer = otherGamesLayers[widget]
    if layer and message:getData() == "Init" then
        if not Screen:isLayerOnScreen(layer) then
            Screen:pushLayer(layer)
        end
        GUI:getLayer(layer):getWidget(widget):AcceptMessage(message)
        WriteMessage("Tank screen: " .. message:getVariables():getString("name") .. " opens")
        return
    end
    tankWidgetFuncBeforeOtherGames(message)
end

local function OtherGamesLayerHandler(layer, widget, message)
    if message:is("Close") then
        WriteMessage("Tank screen: " .. message:getData() .. " closed with " .. message:getVariables():getString("result"))
        GUI:getLayer(layer):getWidget(widget):AcceptMessage(Message("OnHideFreeItemWidget"))
        Screen:RemoveLayer(layer)
        return
    end
    GUI:getLayer(layer):BroadcastMessage(message)
end

function OtherGamesPopupLayerHandler(message)
    OtherGamesLayerHandler("OtherGamesPopupLayer", "OtherGamesPopupWidget", message)
end

function FreeItemPopupLayerHandler(message)
    OtherGamesLayerHandler("FreeItemPopupLayer", "FreeItemPopupWidget", message)
end
-- ==== end of the other-games popups ====

-- The fish view: a layer of its own, showing one species; its buttons and slider go to the view,
-- its Back button removes the layer.
function FishViewLayerHandler(message)
    if message:getPublisher() == "fishViewClose" then
        Screen:RemoveLayer("FishipediaLayer")
        WriteMessage("Fish view: closed")
        return
    end
    local name = message:getPublisher()
    if name == "AdultFishButton" or name == "FryFishButton" or name == "ScaleSlider" then
        WriteMessage("Fish view: " .. name .. " " .. message:getData())
        GUI:getLayer("FishipediaLayer"):getWidget("FishipediaWidget"):AcceptMessage(message)
        return
    end
    GUI:getLayer("FishipediaLayer"):BroadcastMessage(message)
end

-- The lost life's notice: the demo has no field game behind it, so either button closes the
-- notice, which then answers the layer that opened it.
function LoseLifePopupLayerHandler(message)
    if message:is("Close") then
        Screen:RemoveLayer("LoseLifePopupLayer")
        return
    end
    local popup = GUI:getLayer("LoseLifePopupLayer"):getWidget("LoseLifePopup")
    popup:AcceptMessage(message)
    if message:is("LoseLifePopupExitToTank", "up") or message:is("LoseLifePopupRestart", "up") then
        if not Screen:isLayerOnScreen("RifGameFieldLayer") then
            popup:AcceptMessage(Message("Escape"))
        end
    end
end

-- The load screen follows what loads here; then it asks for a click, which hands over to the tank.
LoadBaseResources()
-- The fish call their behaviours and actions by name from the moment the tank is built.
dofile("LoadBehaviours.lua")
GUI:LoadLayers("TankLayers.xml")
local loadScreen = GUI:getLayer("LoadScreen"):getWidget("LoadScreenWidget")
loadScreen:AcceptMessage(Message("SaveTotalResourcesQuantity"))
loadScreen:AcceptMessage(Message("SetStateClickToContinue"))
Screen:pushLayer("TankLayer")
Screen:pushLayer("LoadScreen")
-- The layer draws the load screen from now on, the frame around the game area no more.
loadScreen:AcceptMessage(Message("ClearLoadScreen"))
WriteMessage("Brinemoor demo data loaded")
-- The frame rate follows the display's refresh (60 where the system does not say) instead of the
-- program's 1000, which the program sets after this script: the global scheduler runs this with
-- the main loop's first frame.
function DemoCapFrameRate()
    local refresh = GetDisplayRefreshRate()
    if refresh <= 0 then
        refresh = 60
    end
    SetMaxFps(refresh)
    WriteMessage("Frame rate capped at " .. refresh)
end
timeMachine:doString("DemoCapFrameRate()", 0)
-- The extra screens and their layers.
dofile("Extras.lua")
-- The reef cartoon's screen.
dofile("Mult.lua")
-- The main menu's screensaver bubble: the screensaver's options over the main menu; their answer
-- removes their layer (ScreensaverOptionsLayerHandler, Extras.lua) and the main menu shows again.
local tankLayerHandlerBeforeScreensaver = TankLayerHandler
function TankLayerHandler(message)
    if message:is("ScreensaverOptionsLayer", "Init") then
        if not Screen:isLayerOnScreen("ScreensaverOptionsLayer") then
            Screen:pushLayer("ScreensaverOptionsLayer")
        end
        message:getVariables():setString("callingLayerName", "TankLayer")
        message:getVariables():setString("callingWidgetName", "TankWidget")
        GUI:getLayer("ScreensaverOptionsLayer"):getWidget("ScreensaverOptionsWidget"):AcceptMessage(message)
        WriteMessage("Tank screen: the screensaver options show")
        return
    end
    tankLayerHandlerBeforeScreensaver(message)
end
