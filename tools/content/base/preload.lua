-- Runs before the splash screens: the script helpers every later script uses, the load screen's
-- resources, the layers, and the splash layer on the screen.
dofile("gui.lua")
LoadLoadScreenResources()
LoadResource("resources.xml")
GUI:LoadLayers("layers.xml")
Screen:pushLayer("Splashes")
WriteMessage("Brinemoor preload done")
