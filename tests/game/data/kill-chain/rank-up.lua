-- The kill chain's rank-up (kill-chain.sh runs it on a user folder of its own, with the developer
-- keys on): the new player Rina drops experience stars twice ("9": 100 experience each), and the
-- pointer passes over one star at a time until 100 of them give the rank-up, whose save comes
-- with the other stars still lying. The line "ranked up" on standard output tells that; the chain
-- kills the game once the save on disk holds the rank, and the next start (after-rank-up.lua)
-- finds every star's experience and no star's value as coins.
start_new_player("Rina")
expect_eq(money(), 500, "a new player's coins")
-- The name question's box gone: until then the keys are its text.
wait_until(function() return popup() == nil, popup() end, 600, "the name question gone")
wait(30, "half a second after the question's box before the developer keys")
type("9")
wait_until(function() return #stars() >= 3, #stars() end, 120, "the first stars dropped")
type("9")
wait_until(function() return #stars() >= 4, #stars() end, 120, "the second stars dropped")
wait(120, "the stars falling to the floor")
while player_int("Experience") < 100 do
    local lying = stars()
    local before = player_int("Experience")
    expect(#lying > 0, "no star left before the rank-up")
    -- The pointer passes around the star's place until it takes it.
    for dy = -40, 40, 10 do
        for dx = -40, 40, 10 do
            if #stars() < #lying then break end
            move(lying[1].x + dx, lying[1].y + dy)
        end
    end
    wait_until(function() return #stars() < #lying, #stars() end, 120, "the star taken by the pointer")
    move(980, 740)
    wait_until(function() return player_int("Experience") > before, player_int("Experience") end, 240,
               "the star's experience")
end
move(980, 740)
wait_until(function() return player_int("Rank") >= 2, player_int("Rank") end, 600, "the rank-up")
expect(#stars() > 0, "no star lying at the rank-up")
log("ranked up with " .. #stars() .. " stars lying")
while true do
    wait(60, "the chain killing the game at the rank-up's save")
end
