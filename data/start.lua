-- Brinemoor's own demo start script: runs to its end before the main loop.
WriteMessage("Brinemoor demo data loaded")
