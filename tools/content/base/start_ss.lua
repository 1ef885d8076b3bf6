-- The screensaver's start script: the same base resources, the first layer without its button.
LoadBaseResources()
LoadResource("resources.xml")
GUI:LoadLayers("layers.xml")
Screen:pushLayer("DemoMenu")
WriteMessage("Brinemoor screensaver data loaded")
