-- The screensaver's start script: the same base resources, then the tank view of the screensaver.
-- The preload script has read the layers and the base descriptions.
LoadBaseResources()
-- The screensaver's tank view: the fish call their behaviours by name from the start.
dofile("LoadBehaviours.lua")
dofile("Extras.lua")
Screen:pushLayer("ScreensaverLayer")
GUI:getLayer("ScreensaverLayer"):getWidget("ScreensaverTankWidget"):AcceptMessage(Message("StartGame"))
WriteMessage("Brinemoor screensaver data loaded")
