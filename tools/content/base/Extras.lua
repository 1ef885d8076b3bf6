-- The extra screens: the extras screen the main menu's extras button opens, the credits and the concept art it
-- opens, the screensaver options and the screensaver's preview.

-- The best cup the active player's tanks have won: the player's int "BestCup", which the tank's
-- first win of each cup raises (AquariumUpgrade, below); 0 for none.
function BestCupWon()
    local player = gameInfo:CurrentPlayerInfo()
    if not player then
        return 0
    end
    return player:getInt("BestCup", 0)
end

-- Opens the extras screen in place of the layer.
function ShowExtras(from)
    if from then
        Screen:RemoveLayer(from)
    end
    Screen:pushLayer("ExtrasLayer")
    GUI:getLayer("ExtrasLayer"):getWidget("ExtrasNote"):AcceptMessage(Message("CreateText", ""))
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
    elseif message:is("ExtrasBonuses", "up") then
        Screen:pushLayer("BonusesLayer")
        WriteMessage("Extras: the bonus levels show")
        GUI:getLayer("BonusesLayer"):getWidget("Bonuses"):AcceptMessage(Message("OnShowBonuses"))
    elseif message:is("ExtrasCup", "up") then
        -- The best cup the player's tanks have won (1 bronze, 2 silver, 3 gold); none yet: the
        -- screen says how to win one.
        local best = BestCupWon()
        if best <= 0 then
            GUI:getLayer("ExtrasLayer"):getWidget("ExtrasNote"):AcceptMessage(Message("SetText", "ExtrasNoCupYet"))
            WriteMessage("Extras: no cup won yet")
            return
        end
        Screen:pushLayer("CupLayer")
        local show = Message("InitShowCupWidget", "", best - 1)
        show:getVariables():setPoint("end_pos", IPoint(900, 700))
        GUI:getLayer("CupLayer"):getWidget("CupWidget"):AcceptMessage(show)
        WriteMessage("Extras: the cup shows")
    elseif message:is("ExtrasMovie", "up") then
        Screen:pushLayer("EndMoviePlayer")
        GUI:getLayer("EndMoviePlayer"):getWidget("EndMoviePlayerWidget"):AcceptMessage(Message("Play"))
        WriteMessage("Extras: the closing movie plays")
    elseif message:is("ExtrasScreensaver", "up") then
        Screen:pushLayer("ScreensaverOptionsLayer")
        local request = Message("ScreensaverOptionsLayer", "Init")
        request:getVariables():setString("name", "SSOptionsPopup")
        request:getVariables():setString("callingLayerName", "ExtrasLayer")
        request:getVariables():setString("callingWidgetName", "ExtrasWidget")
        GUI:getLayer("ScreensaverOptionsLayer"):getWidget("ScreensaverOptionsWidget"):AcceptMessage(request)
        WriteMessage("Extras: the screensaver options show")
    elseif message:is("ExtrasMoreGames", "up") then
        Screen:pushLayer("MoreGamesLayer")
        WriteMessage("Extras: the more games show")
    elseif message:is("ExtrasBack", "up") then
        WriteMessage("Extras: back to the tank")
        ShowTankScreen("ExtrasLayer")
    else
        GUI:getLayer("ExtrasLayer"):BroadcastMessage(message)
    end
end

-- The more-games screen: its arrows turn the pages, its site button and its games open their
-- links themselves (the site button through the widget).
function MoreGamesLayerHandler(message)
    local widget = GUI:getLayer("MoreGamesLayer"):getWidget("MoreGamesWidget")
    local name = message:getPublisher()
    if message:is("MoreGamesBack", "press") then
        Screen:RemoveLayer("MoreGamesLayer")
        WriteMessage("Extras: the more games closed")
    elseif message:is("MoreGamesPrev", "press") then
        widget:AcceptMessage(Message("LeftArrow", "press"))
    elseif message:is("MoreGamesNext", "press") then
        widget:AcceptMessage(Message("RightArrow", "press"))
    elseif message:is("TryVorsk", "press") then
        widget:AcceptMessage(message)
    elseif message:getData() == "press" and name:sub(1, 9) ~= "MoreGames" then
        -- A game's bubble: the widget has opened its link.
        WriteMessage("More games: " .. name .. " chosen")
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

-- The bonus levels are a game of their own that this program does not have: the choice is noted
-- and the screen stays.
function StartBonusLevel(levelId)
    WriteMessage("Bonuses: the bonus game for " .. tostring(levelId) .. " is not part of this program")
    GUI:getLayer("BonusesLayer"):getWidget("BonusesNote"):AcceptMessage(Message("SetText", "BonusesNoGameChosen"))
end

function BonusesLayerHandler(message)
    if message:is("BonusesBack", "up") or message:is("BonusesBack", "press") then
        GUI:getLayer("BonusesLayer"):getWidget("Bonuses"):AcceptMessage(Message("OnHideBonuses"))
        Screen:RemoveLayer("BonusesLayer")
        WriteMessage("Extras: the bonus levels closed")
    elseif message:is("Prev", "up") or message:is("Next", "up") then
        -- The arrows are plain buttons: the screen turns its pages on their presses.
        GUI:getLayer("BonusesLayer"):getWidget("Bonuses"):AcceptMessage(Message(message:getPublisher(), "press"))
    else
        GUI:getLayer("BonusesLayer"):getWidget("Bonuses"):AcceptMessage(message)
    end
end

function CupLayerHandler(message)
    if message:is("HideCupWidget") then
        Screen:RemoveLayer("CupLayer")
        WriteMessage("Extras: the cup closed")
    end
end

-- The closing movie asks to close the window; over the extras screen it only goes.
function EndMoviePlayerHandler(message)
    local movie = GUI:getLayer("EndMoviePlayer"):getWidget("EndMoviePlayerWidget")
    if message:is("CloseWindow") then
        movie:AcceptMessage(Message("Stop"))
        Screen:RemoveLayer("EndMoviePlayer")
        WriteMessage("Extras: the closing movie closed")
    else
        movie:AcceptMessage(message)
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
    if message:is("SwitchCheckbox") then
        WriteMessage("Screensaver options: " .. message:getData() .. " is now " ..
                     tostring(gameInfo:getGlobalBool(message:getData(), false)))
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

-- A tank's first win of a cup (its stage, 1 to 3) raises the player's best cup.
if AquariumUpgrade then
    local aquariumUpgrade = AquariumUpgrade
    function AquariumUpgrade(stage)
        local player = gameInfo:CurrentPlayerInfo()
        if player and stage > player:getInt("BestCup", 0) then
            player:setInt("BestCup", stage)
        end
        aquariumUpgrade(stage)
    end
end

-- The main menu's extras button (an edition with the setting "extras_button" on) queues
-- "ShowExtras": the extras come in place of the tank screen.
local tankLayerHandlerBeforeExtras = TankLayerHandler
function TankLayerHandler(message)
    if message:is("ShowExtras") then
        ShowExtras("TankLayer")
        return
    end
    tankLayerHandlerBeforeExtras(message)
end

-- The demo's saved game counts no bonus levels; the bonus-levels screen shows the standard 45.
if gameInfo:getGlobalInt("ConutBonusLevels", 45) <= 0 then
    gameInfo:setGlobalInt("ConutBonusLevels", 45)
end
-- The credits read their pages from the description file when their layer loads.
gameInfo:LoadDescriptionInfo()
GUI:LoadLayers("Extras_GUI.xml")

-- The screen transitions of the extras screen and the closing movie.
dofile("Transitions.lua")
