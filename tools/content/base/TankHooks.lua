-- What the tank screen, the store and the change-player popup hand to the scripts by name. The
-- demo's fish tell no story around the panels, so most of these do nothing; the change of player
-- and the tutorial's first step are carried out here.

-- The tank screen shows (at start, back from a level or from another screen). The variables:
-- bool "FirstTimeInTank" and string "TankState" ("normal", "inventar", "background", "mainMenu",
-- "panelOnScreen").
function FishOpenTank(variables)
end

-- The design panel closed; the counts of what the player took, got, moved and sold there.
function FishCloseInventar(variables)
end

-- The backgrounds panel closed; whether the background changed and whether an upgrade was bought.
function FishCloseBackgrounds(variables)
end

-- A bought background has faded in behind the water.
function FishBuyNewBackground()
end

-- Back in the tank from a hidden-object level: "lose" or what the level sent.
function FishFromMatch3ToTank(result)
end

-- The developer keys 1 to 6 and F7 of the tank.
function TankKeyPress(key)
end

-- The developer restart of the tank tutorial starts again at its first step.
function GetNameTutorial()
    return "NewPlayer"
end

-- The change of player goes through black: half a second to black, the new player made the
-- active one while the screen is black (which stores the old player's tank and loads the new
-- one's), half a second back ("CrossFade" over the tank layer, through the layer "Cross").
local crossFadePlayer = nil

local function CrossFadeToPlayer(name)
    crossFadePlayer = name
    if not GUI:isLayerLoaded("Cross") then
        GUI:LoadLayers("Transitions_GUI.xml")
    end
    local parameters = VariableSet()
    parameters:setString("Layer1", "TankLayer")
    parameters:setString("CrossHandler", "PlayersCrossFadeCrossed")
    parameters:setString("EndHandler", "PlayersCrossFadeEnded")
    kernel:addController(controlFactory:Create("CrossFade", parameters))
    WriteMessage("Players: the cross-fade to " .. name .. " starts")
end

function PlayersCrossFadeCrossed()
    if crossFadePlayer then
        gameInfo:setActivePlayer(crossFadePlayer)
    end
    crossFadePlayer = nil
end

function PlayersCrossFadeEnded()
    GUI:getLayer("TankLayer"):getWidget("TankWidget"):AcceptMessage(Message("SetWidgetState", "Tank"))
    WriteMessage("Players: the cross-fade ended")
end

-- The change-player popup made a new player: the new player's tank takes the screen. The profile
-- exists by now.
function CreateNewPlayersCrossFade(name)
    CrossFadeToPlayer(name)
end

-- The change-player popup chose another player: that player's tank takes the screen.
function SwitchPlayersCrossFade(name)
    CrossFadeToPlayer(name)
end
