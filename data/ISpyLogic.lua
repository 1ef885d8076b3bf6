-- The hidden-object mode of the demo data: the parameters of each level, the way in from the
-- first screen, the screen's layer handlers and the way back with the level's reward.

-- The level scripts' parameters for the player's level number (levels played before). The demo
-- meets each mode in turn: a normal first level with the tutorial, the gold rush, a normal level
-- with the shell tutorial, the silhouettes, a normal level, the dark and the diver; after that the
-- same round again. The special modes replay levels the player has seen.
local MODE_ROUND = { [0] = 0, 2, 0, 4, 0, 5, 3 }

function GetISpyParameters(levelNumber)
    local mode = MODE_ROUND[levelNumber % 7]
    local timeLimit = 300
    if mode == 2 then
        timeLimit = 120
    elseif mode == 3 then
        -- The diver's first tank: a player's first diver level multiplies it by 3 and the first
        -- turn's tank (Diver_Normal_Time) by 2, so both hold 8 minutes; later tanks hold less.
        timeLimit = 160
    end
    return {
        gameMode = mode,
        Level_Time_Limit = timeLimit,
        Money_Max_Time_Bonus = 100,
        Money_Quantum_Time_Bonus = 10,
        Money_Hint = 20,
        allFoundBonus = 50,
        Diver_Relax_Time = 400,
        Diver_Normal_Time = 240,
        Money_Base = 10,
        Money_Random = 2,
        SpeedRate = 5,
        -- Two of the things asked for go by another name where they have one.
        interestingCount = 2,
        complexMin = 0,
        complexMax = 1,
        shellComplexMin = 0,
        shellComplexMax = 1,
        timedHintDelay = 30,
        randomHintDelay = 40,
        itemsToFind = 10,
        groupsOnLevel = 1,
        Diamonds_On_Level = 2,
        Group_Coeff = 1.5,
        baseTimeLimit = timeLimit,
        timeAdjustment = 0,
    }
end

local function ScreenWidget()
    return GUI:getLayer("ISpyLayer")
end

-- The first screen's button: the hidden-object screen comes up and prepares its level.
function OpenHiddenObject()
    WriteMessage("ISpy: the hidden-object screen opens")
    Screen:pushLayer("ISpyLayer")
    ScreenWidget():BroadcastMessage(Message("Reload"))
end

-- Messages for the hidden-object layer: the popups and the help open on their own layers, the
-- rest goes to the screen.
function ISpyLayerHandler(message)
    if EditorLayerRequest and EditorLayerRequest(message) then
        return
    elseif message:is("GameMenuPopupLayer", "Init") then
        if not Screen:isLayerOnScreen("GameMenuPopupLayer") then
            Screen:pushLayer("GameMenuPopupLayer")
        end
        GUI:getLayer("GameMenuPopupLayer"):BroadcastMessage(message)
    elseif message:is("ISpyLoseLayer", "Init") then
        if not Screen:isLayerOnScreen("ISpyLoseLayer") then
            Screen:pushLayer("ISpyLoseLayer")
        end
        GUI:getLayer("ISpyLoseLayer"):BroadcastMessage(message)
    elseif message:is("ISpyHelpLayerInit") then
        if not Screen:isLayerOnScreen("ISpyHelpLayer") then
            Screen:pushLayer("ISpyHelpLayer")
        end
        GUI:getLayer("ISpyHelpLayer"):BroadcastMessage(Message("ISpyHelpLayer", "Init"))
        WriteMessage("ISpy: the help page opens")
    elseif message:is("Layer", "Init") then
        return
    else
        ScreenWidget():BroadcastMessage(message)
    end
end

-- A popup layer closes itself on "Close"; everything else goes to its popup.
local function PopupLayerHandler(layerName, message)
    GUI:getLayer(layerName):BroadcastMessage(message)
    if message:is("Close") then
        if Screen:isLayerOnScreen(layerName) then
            Screen:RemoveLayer(layerName)
        end
        if layerName == "GameMenuPopupLayer" then
            ScreenWidget():BroadcastMessage(Message("Close", "GameMenuPopup"))
        end
    end
end

function GameMenuPopupLayerHandler(message)
    if message:is("GameMenuPopupExitToTank", "up") then
        -- The way back to the tank: the menu closes (the clock runs again) and the screen leaves
        -- the level unfinished.
        WriteMessage("ISpy: the game menu leads back to the tank")
        PopupLayerHandler("GameMenuPopupLayer", Message("Close"))
        local exit = Message("FromGameToTank")
        exit:getVariables():setString("ExitToTankType", "menu")
        ScreenWidget():BroadcastMessage(exit)
        return
    end
    PopupLayerHandler("GameMenuPopupLayer", message)
end

function ISpyLoseLayerHandler(message)
    PopupLayerHandler("ISpyLoseLayer", message)
end

function ISpyHelpLayerHandler(message)
    if message:is("CloseHelp") then
        Screen:RemoveLayer("ISpyHelpLayer")
        WriteMessage("ISpy: the help page is closed")
    else
        GUI:getLayer("ISpyHelpLayer"):BroadcastMessage(message)
    end
end

-- The game menu's options button: the demo has no options popup yet.
function ISpyLayerFunc(message)
    WriteMessage("ISpy: " .. tostring(message))
    -- The game menu's "Options": the options popup over the level and its menu.
    if message:is("OptionsPopupLayer", "Init") and not Screen:isLayerOnScreen("OptionsPopupLayer") then
        Screen:pushLayer("OptionsPopupLayer")
        messageManager:putMessage(message)
        WriteMessage("ISpy: the game menu opens the options")
    end
end

-- The way back: the player returns to the tank, and the level's money and shells fall into it
-- as coins and shells to collect (they fly to the counters by themselves after a while).
function ISpyGoToTank(message)
    if Screen:isLayerOnScreen("ISpyLayer") then
        Screen:RemoveLayer("ISpyLayer")
    end
    if message:is("AddTankCoins") then
        WriteMessage("ISpy: the level paid " .. message:getIntegerParam() .. " in coins")
        GUI:getLayer("TankLayer"):getWidget("TankWidget"):AcceptMessage(message)
        -- The payment lies in the tank now: the hidden-object screen saves the game and lets the
        -- level's field go.
        local hiddenObject = GUI:getLayer("ISpyLayer")
        local screen = hiddenObject and hiddenObject:getWidget("ISpyWidget")
        if screen then
            screen:AcceptMessage(Message("ReleaseISpyData"))
        end
    else
        WriteMessage("ISpy: the level was left")
    end
end
