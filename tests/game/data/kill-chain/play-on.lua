-- The kill chain's play on Marina's profile until kill-chain.sh kills the game: the load screen's
-- click, her tank, then input without end, drawn from the chain's seed (BRINEMOOR_KILL_CHAIN_SEED):
-- clicks over the water, now and then food dropped with the food jar. The line "playing" on
-- standard output tells the chain that the input has begun. The clicks stay raw points, the jar's
-- too: the random clicks may open a popup over the jar, which a raw click meets as a player's does.
math.randomseed(tonumber(os.getenv("BRINEMOOR_KILL_CHAIN_SEED") or "1"))
wait_until(function() return load_screen() == "ready", load_screen() end, 7200, "the load screen's click")
click(512, 384) -- the load screen: a click anywhere leads on
wait_tank_settled(900)
expect_eq(player(), "Marina", "the player")
log("playing")
while true do
    if math.random(6) == 1 then
        click(160, 712)
        wait(30, "the food jar in hand")
        click(math.random(60, 800), math.random(150, 400))
        wait(24, "the food dropping before the jar goes back")
        click(160, 712)
    else
        click(math.random(20, 840), math.random(100, 650))
    end
    wait(math.random(5, 30), "a pause between the player's clicks")
end
