-- Brinemoor's own demo start script: runs to its end before the main loop. It shows a small menu
-- layer: the title and a button that ends the program.
function DemoMenuHandler(message)
    if message:is("quit", "press") then
        WriteMessage("Demo: quit pressed")
        StopApplication()
    elseif message:is("title", "press") then
        WriteMessage("Demo: the title was pressed")
    end
end

LoadResource("resources.xml")
GUI:LoadLayers("layers.xml")
Screen:pushLayer("DemoMenu")
WriteMessage("Brinemoor demo data loaded")
