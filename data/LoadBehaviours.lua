-- The fish's behaviours and actions. The tank runs this file when it starts (and again on the
-- developer key F9): every function the fish call by name lives in the two files below.
LuaDoFile("FishBehaviours.lua")
LuaDoFile("FishActions.lua")
