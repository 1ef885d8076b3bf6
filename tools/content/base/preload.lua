-- Runs before the splash screens: the script helpers every later script uses.
dofile("gui.lua")
WriteMessage("Brinemoor preload done")
