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

LoadBaseResources()
LoadResource("resources.xml")
GUI:LoadLayers("layers.xml")
Screen:pushLayer("DemoMenu")
WriteMessage("Brinemoor demo data loaded")
