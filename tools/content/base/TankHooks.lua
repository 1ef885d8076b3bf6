-- What the tank screen, the store and the change-player popup hand to the scripts by name. The
-- demo's fish tell no story around the panels, so most of these note the call in the log; the
-- change of player and the tutorial's first step are carried out here.

-- The tank screen shows (at start, back from a level or from another screen). The variables:
-- bool "FirstTimeInTank" and string "TankState" ("normal", "inventar", "background", "mainMenu",
-- "panelOnScreen").
function FishOpenTank(variables)
    WriteMessage("Demo: the tank opens in state " .. variables:getString("TankState") ..
                 (variables:getBool("FirstTimeInTank") and ", first visit" or ""))
end

-- The design panel closed; the counts of what the player took, got, moved and sold there.
function FishCloseInventar(variables)
    WriteMessage("Demo: the design panel closed: " .. variables:getInt("countGet") .. " taken, " ..
                 variables:getInt("countTake") .. " got, " .. variables:getInt("countMove") .. " moved, " ..
                 variables:getInt("countSell") .. " sold")
end

-- The backgrounds panel closed; whether the background changed and whether an upgrade was bought.
function FishCloseBackgrounds(variables)
    WriteMessage("Demo: the backgrounds panel closed, new background " ..
                 tostring(variables:getBool("changeBackground")) .. ", upgrade bought " ..
                 tostring(variables:getBool("buyUpgrade")))
end

-- A bought background has faded in behind the water.
function FishBuyNewBackground()
    WriteMessage("Demo: the new background is in place")
end

-- Back in the tank from a hidden-object level: "lose" or what the level sent.
function FishFromMatch3ToTank(result)
    WriteMessage("Demo: back from the hidden-object level with [" .. tostring(result) .. "]")
end

-- The developer keys 1 to 6 and F7 of the tank.
function TankKeyPress(key)
    WriteMessage("Demo: tank key " .. tostring(key))
end

-- The developer restart of the tank tutorial starts again at its first step.
function GetNameTutorial()
    return "NewPlayer"
end

-- The change-player popup made a new player: the new player's tank takes the screen. The profile
-- exists by now; making it the active one stores the old player's tank and loads the new one.
function CreateNewPlayersCrossFade(name)
    gameInfo:setActivePlayer(name)
    WriteMessage("Demo: new player " .. name .. " is playing")
end

-- The change-player popup chose another player: that player's tank takes the screen.
function SwitchPlayersCrossFade(name)
    gameInfo:setActivePlayer(name)
    WriteMessage("Demo: player " .. name .. " is playing")
end
