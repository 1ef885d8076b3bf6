-- The screensaver's start script: the same base resources, the first layer without its button.
-- The preload script has read the layers and the base descriptions.
LoadBaseResources()
Screen:pushLayer("DemoMenu")
WriteMessage("Brinemoor screensaver data loaded")
