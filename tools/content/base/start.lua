-- Brinemoor's start script: runs to its end before the main loop. It loads the base resources and
-- texts and shows the first layer: the title, a welcome text and a button that ends the program.
function DemoMenuHandler(message)
    if message:is("quit", "press") then
        WriteMessage("Demo: quit pressed")
        StopApplication()
    elseif message:is("title", "press") then
        WriteMessage("Demo: the title was pressed")
    end
end

-- The load screen follows what loads here; then it asks for a click, which hands over to the menu.
LoadBaseResources()
local loadScreen = GUI:getLayer("LoadScreen"):getWidget("LoadScreenWidget")
loadScreen:AcceptMessage(Message("SaveTotalResourcesQuantity"))
loadScreen:AcceptMessage(Message("SetStateClickToContinue"))
Screen:pushLayer("DemoMenu")
Screen:pushLayer("LoadScreen")
-- The layer draws the load screen from now on, the frame around the game area no more.
loadScreen:AcceptMessage(Message("ClearLoadScreen"))
WriteMessage("Brinemoor demo data loaded")
