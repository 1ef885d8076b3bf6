-- Fish behaviours: the choice of the next behaviour ("SetNewBehaviour"), the test before every
-- change ("SetBehaviourTest") and the Init_/Finish_ hooks of each behaviour. The global "fish" is
-- the fish that calls; a behaviour fills its action queue (FishActions.lua).

FishTuning = {
  swimSpeedMin = 80,
  swimSpeedMax = 160,
  swimPointDistance = 250,
  schoolChance = 0.7,
  decorationChance = 0.25,
  watchTimeMin = 2,
  watchTimeMax = 4,
}

local function NoVariables() return VariableSet() end

local function QueueIdleSwims(count)
  for _ = 1, count do
    fish:AddActionToQueue("Action_1_BEHAVIOUR_IDLE_SWIMMING", "", "FINISH_CONDITION_EMPTY_PATH", 0, "")
  end
end

-- One leg of an idle swim to a point turned toward the glass: the fish comes closer to the player.
local function QueueSwimTowardViewer()
  fish:GetNextActionVariableSet():setBool("towardViewer", true)
  fish:AddActionToQueue("Action_1_BEHAVIOUR_IDLE_SWIMMING", "", "FINISH_CONDITION_EMPTY_PATH", 0, "")
end

-- Feeding and the entrance of a new fish are not interrupted by anything but themselves ending.
local busy = { BEHAVIOUR_FEEDING = true, BEHAVIOUR_APPEARANCE = true }

function SetBehaviourTest(name)
  local current = fish:GetBehaviour()
  if busy[current] and fish:GetActionsQueueSize() > 0 then
    return false
  end
  if name == "BEHAVIOUR_FEEDING" then
    return fish:GetHunger() < 1
  end
  return true
end

-- A decoration of the tank with a fish point, and that point; nil when there is none.
-- Only a point in the player's view: a fish watching a decoration off the screen shows nothing.
local function PickDecorationPoint()
  if not decorations then return nil end
  local ok, decoration, point = pcall(function()
    if decorations:empty() then return nil end
    local count = decorations:size()
    local d = decorations:at(RandomInt(0, count - 1))
    local n = d:GetFishPointDescriptionsSize()
    if n == 0 then return nil end
    local p = d:GetFishPointDescription(RandomInt(0, n - 1))
    if not fish:IsFishSeenInPoint(p:GetPos()) then return nil end
    return d, p
  end)
  if ok and decoration then return decoration, point end
  return nil
end

local function LookAtDecoration()
  local decoration, point = PickDecorationPoint()
  if not decoration then return false end
  local v = VariableSet()
  v:setInt("lookingAtDecorationUniqueId", decoration:GetUniqueId())
  v:setVector3("lookPos", point:GetPos())
  v:setVector3("lookDir", point:GetDirection())
  v:setVector3("lookTo", point:GetLookTo())
  return fish:SetBehaviour("BEHAVIOUR_LOOKING_AT_DECORATION", v)
end

function SetNewBehaviour(v)
  if v:getBool("fish_for_sell") then
    fish:SetBehaviour("BEHAVIOUR_IDLE_SWIMMING", NoVariables())
    return
  end
  local r = RandomFloat(0, 1)
  -- Fish of a schooling species mostly swim with their school.
  if fish:IsSameGregarious(fish:GetAnimationId()) and r < FishTuning.schoolChance then
    fish:SetGregariousSwimming(0, RandomFloat(20, 40))
    return
  end
  -- While food lies in the tank a fish stays about for it instead of visiting a decoration.
  local foodAround = foodPieces and not foodPieces:empty()
  if not foodAround and RandomFloat(0, 1) < FishTuning.decorationChance and LookAtDecoration() then
    return
  end
  fish:SetBehaviour("BEHAVIOUR_IDLE_SWIMMING", NoVariables())
end

function TutorialFishSetNewBehaviour()
  QueueIdleSwims(2)
end

function Init_BEHAVIOUR_IDLE_SWIMMING(v)
  -- A fish of a schooling species swims one leg alone before it looks for its school again.
  if fish:IsSameGregarious(fish:GetAnimationId()) then
    QueueIdleSwims(1)
  else
    -- Every other swim alone ends with a leg toward the glass.
    QueueIdleSwims(RandomInt(1, 3))
    if RandomFloat(0, 1) < 0.5 then
      QueueSwimTowardViewer()
    end
  end
  -- Now and then a pause facing the player, and sometimes a word, a thought or a trick: only in
  -- the player's view, where the balloon can be read. A hungry fish looks sad meanwhile, a fed one
  -- smiles; it levels out again before it swims on.
  if RandomFloat(0, 1) < 0.3 then
    fish:AddActionToQueue_TurningToPlayer(1.5)
    -- Ten minutes without a full meal sadden a fish as much as hunger does.
    local longUnfed = fish:GetTimeFromEating() > 600
    fish:AddActionToQueue_AddMimic((fish:GetHunger() < 0.3 or longUnfed) and "sad" or "smile", 1, 0.8, 0, 0.5)
    if fish:IsFishSeen() and RandomFloat(0, 1) < FishTalk.chatChance / 0.3 then
      fish:AddActionToQueue("Action_FISH_CHAT", "", "FINISH_CONDITION_DURATION", 0, "")
      fish:AddActionToQueue("Action_WAIT", "", "FINISH_CONDITION_DURATION", 4, "")
    else
      fish:AddActionToQueue("Action_WAIT", "", "FINISH_CONDITION_DURATION", RandomFloat(1, 2), "")
    end
    fish:AddActionToQueue_TurningToHorizontal(1.5)
    fish:AddActionToQueue("Action_WAIT", "", "FINISH_CONDITION_TURNING", 0, "")
  end
end
function Finish_BEHAVIOUR_IDLE_SWIMMING(v) end

-- The school steers the fish itself; these run only when a script sets the behaviour by name
-- for a fish that does not school.
function Init_BEHAVIOUR_IDLE_GREGARIOUS_SWIMMING(v) QueueIdleSwims(2) end
function Finish_BEHAVIOUR_IDLE_GREGARIOUS_SWIMMING(v) end

-- A fish smacks its lips as it sets off for the food; its mouth opens for the food when it is
-- near.
function Init_BEHAVIOUR_FEEDING(v)
  local face = fish.GetFace and fish:GetFace()
  if face then
    face:Set_STATE_CHEW_FOOD(1, 0)
  end
  fish:AddActionToQueue("INTERNAL_ACTION_FEEDING", "", "FINISH_CONDITION_FEEDING_ENDED", 0, "")
end
-- A fish that has eaten gulps down the last crumb once its chewing and smile are done, and closes
-- its eyes for a moment.
function Finish_BEHAVIOUR_FEEDING(v)
  local face = fish.GetFace and fish:GetFace()
  if face then
    face:Add_STATE_TAKE_FOOD(1, 0)
    face:Add_STATE_EYES_CLOSED(1, 0.8, 0, -1)
  end
end

-- A bought fish dives in from above the tank, then swims off.
-- The fish bought last turns to the player and smiles at its new home before it swims off.
function Init_BEHAVIOUR_APPEARANCE(v)
  fish:AddActionToQueue("INTERNAL_ACTION_APPEARANCE", "", "FINISH_CONDITION_EMPTY_PATH", 0, "")
  if fish:IsLastBuy() then
    fish:AddActionToQueue_TurningToPlayer(2)
    fish:AddActionToQueue_AddMimic("big_smile", 1, 1, 0, 0.5)
    fish:AddActionToQueue("Action_WAIT", "", "FINISH_CONDITION_MIMIC_END", 0, "")
  end
  QueueIdleSwims(1)
end
function Finish_BEHAVIOUR_APPEARANCE(v) end

-- A tap on the glass in front of the fish: it takes fright, stops, turns to the player and swims
-- away.
function Init_BEHAVIOUR_GLASS_CLICK(v)
  -- The fright cuts its turn short.
  fish:GetPath():StopTurning()
  fish:GetV():Clear()
  fish:GetV():Push_CHANGING_METHOD_STOPPING_FUNCTION(40)
  -- Its eyes dart to the glass at once, quicker than they follow a point.
  local eyes = fish.GetEyes and fish:GetEyes()
  if eyes then
    eyes:Set_STATE_EYES_TURNING(0.1, Vector3(0, 0, 1), 0.3, 0.5)
    eyes:SetTurningDuration(0.1)
    eyes:SetTurningDirection(Vector3(0.3, 0, 1), 0.5)
  end
  fish:AddActionToQueue_TurningToPlayer(3)
  fish:AddActionToQueue_SetMimic("scare", 1, 1, 0, 0.5)
  -- Tapped again while still frightened: a second fright when the first has passed.
  local face = fish.GetFace and fish:GetFace()
  if face and fish:GetCountClick() > 1 then
    face:Add_STATE_SCARE(1, 0.5, 0, 0.5)
  end
  fish:AddActionToQueue("Action_WAIT", "", "FINISH_CONDITION_DURATION", 1, "")
  -- It turns half away from the glass, its eyes ahead, and flees.
  fish:AddActionToQueue_TurningOnVector(Vector3(0, 0, -1), 3)
  fish:AddActionToQueue_EyesTurning(Vector3(0, 0, -1), 0.3, 0)
  fish:AddActionToQueue("Action_FISH_FLEE", "", "FINISH_CONDITION_EMPTY_PATH", 0, "")
end
function Finish_BEHAVIOUR_GLASS_CLICK(v) end

-- The frightened fish dashes off to another place in the player's view, well away from the tap.
function Action_FISH_FLEE(v)
  local path = fish:GetPath()
  local from = fish:GetPosition()
  path:Clear()
  if _3D then
    local to = _3D:GetRandomNearFishPos(from, 250)
    local d = Vector3(to.x - from.x, to.y - from.y, to.z - from.z)
    local n = math.sqrt(d.x * d.x + d.y * d.y + d.z * d.z)
    if n > 0 then d = Vector3(d.x / n, d.y / n, d.z / n) end
    path:AddPoint(to, d)
  else
    path:AddRandomPoint(FishTuning.swimPointDistance)
  end
  local velocity = fish:GetV()
  velocity:Clear()
  velocity:Push_CHANGING_METHOD_EASE(260, 1, 0.3, 0.5)
end

-- Swims to a fish point of a decoration, turns to what the point looks at and watches it.
local function InitLookingAtDecoration(v)
  local decoration = v:getInt("lookingAtDecorationUniqueId")
  local pos = v:getVector3("lookPos")
  local dir = v:getVector3("lookDir")
  fish:AddActionToQueue_AddMovePoint(pos, dir, RandomFloat(100, 140))
  fish:AddActionToQueue("Action_WAIT", "", "FINISH_CONDITION_EMPTY_PATH", 0, "")
  local look = v:getVector3("lookTo")
  local toward = Vector3(look.x - pos.x, look.y - pos.y, look.z - pos.z)
  fish:AddActionToQueue_TurningToVector(toward, 1.5)
  fish:AddActionToQueue("Action_WAIT", "", "FINISH_CONDITION_TURNING", 0, "")
  -- A new decoration is greeted with a smile at once; a known one gets one when the face is free.
  if string.find(fish:GetBehaviour(), "SALUTATION", 1, true) then
    fish:AddActionToQueue_SetMimic("smile", 1, 1, 0, 0.5)
  else
    fish:AddActionToQueue_AddMimic("smile", 1, 1, 0, 0.5)
  end
  fish:AddActionToQueue("Action_WAIT", "", "FINISH_CONDITION_DURATION",
                        RandomFloat(FishTuning.watchTimeMin, FishTuning.watchTimeMax), "")
end

Init_BEHAVIOUR_LOOKING_AT_DECORATION = InitLookingAtDecoration
Init_BEHAVIOUR_LOOKING_AT_DECORATION_TEXT = InitLookingAtDecoration
Init_BEHAVIOUR_NEW_DECORATION_SALUTATION = InitLookingAtDecoration
Init_BEHAVIOUR_NEW_DECORATION_SALUTATION_WITH_TEXT = InitLookingAtDecoration
function Finish_BEHAVIOUR_LOOKING_AT_DECORATION(v) end
Finish_BEHAVIOUR_LOOKING_AT_DECORATION_TEXT = Finish_BEHAVIOUR_LOOKING_AT_DECORATION

-- The greeting is over (or cut short): the new decoration no longer waits for its visitor (a press
-- on its panel may have ended the wait before).
local function FinishSalutation(v)
  if not decorations then return end
  local id = v:getInt("lookingAtDecorationUniqueId")
  for i = 0, decorations:size() - 1 do
    local decoration = decorations:at(i)
    if decoration:GetUniqueId() == id then
      decoration:StopWaitingForFish()
    end
  end
end
Finish_BEHAVIOUR_NEW_DECORATION_SALUTATION = FinishSalutation
Finish_BEHAVIOUR_NEW_DECORATION_SALUTATION_WITH_TEXT = FinishSalutation

-- A decoration bought in the store was placed in the tank: a fish swims over to greet it at one of
-- its fish points. A decoration without fish points, or a tank without fish, gets no visit, and
-- one that waits for its visitor already gets no second one.
function NewDecorationBought(decoration)
  if not fishes or fishes:empty() then return end
  if decoration:WaitingForFish() then return end
  local count = decoration:GetFishPointDescriptionsSize()
  if count == 0 then return end
  local point = decoration:GetFishPointDescription(RandomInt(0, count - 1))
  local v = VariableSet()
  v:setInt("lookingAtDecorationUniqueId", decoration:GetUniqueId())
  v:setVector3("lookPos", point:GetPos())
  v:setVector3("lookDir", point:GetDirection())
  v:setVector3("lookTo", point:GetLookTo())
  local visitor = fishes:at(RandomInt(0, fishes:size() - 1))
  if visitor:IsLookAtDecorationId(decoration:GetUniqueId()) then return end
  if visitor:SetBehaviour("BEHAVIOUR_NEW_DECORATION_SALUTATION", v) then
    decoration:WaitForFish()
  end
end

-- What the demo's fish say in their speech balloons and show in their thought clouds.
FishTalk = {
  lines = { "FishSays_Hello", "FishSays_Tickles", "FishSays_Watch", "FishSays_Food", "FishSays_Water" },
  thoughts = { "ThinkHeart" },
  chatChance = 0.12,
}

-- Parts a fish may lack (a fish without its part classes bound) are asked for with a guard.
local function FishPart(getter)
  if fish[getter] then return fish[getter](fish) end
  return nil
end

local function AnyOf(list) return list[RandomInt(1, #list)] end

-- The species' trick for a click (its "onFishClick" animation), else its first trick of the demo.
local function ClickTrick()
  local trick = gameInfo:GetFishSpecificAnimation(fish:GetIndex(), "onFishClick")
  if trick == "" then trick = "laughs" end
  return trick
end

-- A click on the glass that hit a fish: the fish under the point stops, turns to the player, says
-- something and does its trick. Answers whether a fish was hit.
-- A fish clicked again while it still answers the first click is cross: a frown in place of what
-- it was doing, then it goes on. Clicked once more while it frowns, it frowns again after.
local function ClickedAgain(clicked)
  if clicked:GetActionsQueueSize() == 0 then return end
  fish = clicked
  if clicked:GetCurrentActionInitFunctionName() == "Action_FISH_CROSS" then
    local face = FishPart("GetFace")
    if face then
      face:Add_STATE_ANGER(1, 1, 0, 0.5)
    end
    return
  end
  clicked:ReplaceFirstActionOfQueue("Action_FISH_CROSS", "", "FINISH_CONDITION_MIMIC_END", 0, "")
end

function Action_FISH_CROSS(v)
  local face = FishPart("GetFace")
  if face then face:Set_STATE_ANGER(1.5, 1, 0, 0.5) end
end

-- Fish reacting to a click are left to it; a tap beside an idle fish (closer than this in screen
-- pixels) startles it.
local GLASS_TAP_REACH = 120
local calm = { BEHAVIOUR_FISH_CLICK = false, BEHAVIOUR_DIALOG_ANSWER = false }

local function TappedBeside(point)
  if not _3D then return nil end
  local nearest, best = nil, GLASS_TAP_REACH
  for i = 0, fishes:size() - 1 do
    local other = fishes:at(i)
    if calm[other:GetBehaviour()] == nil then
      local p = _3D:Get2DScreenPosFrom3DSpacePos(other:GetPath():Pos())
      local d = math.sqrt((p.x - point.x) ^ 2 + (p.y - point.y) ^ 2)
      if d < best then nearest, best = other, d end
    end
  end
  return nearest
end

function FishLeftMouseClick(point)
  if not fishes then return false end
  for i = 0, fishes:size() - 1 do
    local clicked = fishes:at(i)
    if clicked:MouseOver(point) then
      if clicked:GetBehaviour() == "BEHAVIOUR_FISH_CLICK" then
        ClickedAgain(clicked)
      else
        clicked:SetBehaviour("BEHAVIOUR_FISH_CLICK", VariableSet())
      end
      return true
    end
  end
  -- The water still ripples under a tap beside a fish.
  local tapped = TappedBeside(point)
  if tapped then tapped:SetBehaviour("BEHAVIOUR_GLASS_CLICK", VariableSet()) end
  return false
end

-- The clicked fish's talk has an answer when another fish is in the player's view: that fish
-- stops, turns to the player and waits until the clicked fish has had its say (the dialog scene
-- "FishClickAnswer"), then answers. A change of behaviour of either fish ends the dialog of both.
-- Answers the fish that answers, or nil.
FishDialog = { scene = "FishClickAnswer", answers = { "FishSays_Watch", "FishSays_Water" } }

function StartFishClickDialog(clicked)
  if not fishes then return nil end
  for i = 0, fishes:size() - 1 do
    local other = fishes:at(i)
    -- Not a fish busy with its own talk or thought.
    if not other:IsSameFish(clicked) and not other:InDialog() and not other:IsSpeaking() and
       not other:IsThinking() and other:IsFishSeen() and
       other:SetBehaviour("BEHAVIOUR_DIALOG_ANSWER", VariableSet()) then
      clicked:AcceptMessage(Message("StartFirstDialog"))
      other:AcceptMessage(Message("StartSecondDialog"))
      -- Its eyes, on the point ahead of it, glide over to the clicked fish.
      local eyes = other.GetEyes and other:GetEyes()
      if eyes then
        local p = other:GetPosition()
        eyes:Set_STATE_LOOKING_AT_THE_POINT(0.3, Vector3(p.x, p.y, p.z + 200), 1, 4)
        eyes:SetNextPointToLookAt(clicked:GetPosition())
      end
      return other
    end
  end
  return nil
end

function Init_BEHAVIOUR_FISH_CLICK(v)
  -- Startled by the tap on the glass: a surprised face and a stare, without a blink or a glance
  -- aside, before it turns to the player.
  local face = FishPart("GetFace")
  if face then
    face:Set_STATE_SURPRISE(2, 0.5, 0, 0.5)
    -- A blink when the surprise has passed, then the calm face.
    face:Add_STATE_BLINK(1, 0)
    face:Add_STATE_NORMAL(0.3, 0)
  end
  -- Its eyes follow the pointer that tapped, then glance at the glass in front of it and look
  -- at the player.
  local eyes = FishPart("GetEyes")
  if eyes then
    eyes:Set_STATE_LOOKING_AT_THE_CURSOR(0.3, 1.5)
    local p = fish:GetPath():Pos()
    eyes:Add_STATE_LOOKING_AT_THE_POINT(0.3, Vector3(p.x, p.y, p.z + 200), 0.5, 1)
    eyes:Add_STATE_EYES_TURNING(0.3, Vector3(0, 0, 1), 0.5, 1)
  end
  -- It holds its fins and tail in the waiting pose while it talks.
  local fins, tail = FishPart("GetFins"), FishPart("GetTail")
  if fins and tail then
    fins:Set_STATE_WAIT_POSE(true, 1, 0)
    tail:Set_STATE_WAIT_POSE(true, 1, 0)
  end
  local clicked = fish
  clicked:Set_FLAG_BLINKING(false)
  clicked:Set_FLAG_EYES_TURNING(false)
  clicked:GetV():Clear()
  clicked:GetV():Push_CHANGING_METHOD_STOPPING_FUNCTION(40)
  clicked:AddActionToQueue_TurningToPlayer(3)
  clicked:AddActionToQueue_AddTalkTimeText(AnyOf(FishTalk.lines), 3)
  -- Its line waits for the player: the balloon asks for a click when it stays long enough.
  clicked:AddEndMessageToLastAction("AddNextClick")
  clicked:AddActionToQueue_GlobalAnimation(ClickTrick(), 0.3, 0.5)
  clicked:AddActionToQueue("Action_FISH_THINK", "", "FINISH_CONDITION_DURATION", 0, "")
  -- It thinks with its eyes closed; the word passes on once it opens them.
  clicked:AddActionToQueue("Action_WAIT", "", "FINISH_CONDITION_EYES_OPEND", 0, "")
  -- With a fish to answer, the word passes to it after the thought.
  if StartFishClickDialog(clicked) then
    clicked:AddActionToQueue_GoToNextDialogScene(FishDialog.scene)
  end
  -- The answering fish's hooks ran with it as "fish". The clicked fish stays until its thought
  -- and its hearts are over, and a moment more.
  fish = clicked
  clicked:AddActionToQueue("Action_WAIT", "", "FINISH_CONDITION_EMPTY_BALLOON_QUEUE", 0, "")
  clicked:AddActionToQueue("Action_WAIT", "", "FINISH_CONDITION_DURATION", 2, "")
end
function Finish_BEHAVIOUR_FISH_CLICK(v)
  fish:Set_FLAG_BLINKING(true)
  fish:Set_FLAG_EYES_TURNING(true)
  -- It swims on with a brisk beat of its fins.
  local fins, tail = FishPart("GetFins"), FishPart("GetTail")
  if fins and tail then
    fins:Set_STATE_NORMAL_MOVE2(true, 1.5, 0)
    tail:Set_STATE_NORMAL_MOVE(true, 1, 0)
  end
end

-- The fish that answers: it stops where it is, keeps in the player's view (back onto the screen
-- should it have drifted off, its course kept inside the tank) and looks at the player, not
-- around, until its turn.
function Init_BEHAVIOUR_DIALOG_ANSWER(v)
  -- Surprised to be spoken to, once the face it wears now has passed.
  local face = FishPart("GetFace")
  if face then
    face:Add_STATE_SURPRISE(1, 0.5, 0, 0.5)
  end
  fish:GetV():Clear()
  fish:GetV():Push_CHANGING_METHOD_STOPPING_FUNCTION(40)
  fish:Set_FLAG_RETURNING_TO_SCREEN(true)
  fish:Set_FLAG_FIXING_TRAJECTORY(true)
  fish:Set_FLAG_EYES_TURNING(false)
  -- It holds its fins still while it waits and answers.
  local fins = FishPart("GetFins")
  if fins then fins:Set_STATE_WAIT_POSE(true, 1, 0) end
  -- Its balloons wait for its turn: an endless pause holds them until the word passes to it.
  local panels = FishPart("GetFishPanelsManager")
  if panels then panels:AddPauseToQueue(0) end
  fish:AddActionToQueue_WaitDialog(FishDialog.scene, 2)
  fish:AddActionToQueue_TurningToPlayer(2)
  fish:AddActionToQueue_WaitOtherPerson()
end
function Finish_BEHAVIOUR_DIALOG_ANSWER(v)
  fish:Set_FLAG_RETURNING_TO_SCREEN(false)
  fish:Set_FLAG_EYES_TURNING(true)
  local fins = FishPart("GetFins")
  if fins then fins:Set_STATE_NORMAL_MOVE(true, 1, 0) end
end

-- A decoration of the tank by its name, or nil when the tank has none.
local function AnyDecorationName()
  if not decorations or decorations:empty() then return nil end
  return decorations:at(RandomInt(0, decorations:size() - 1)):GetId()
end

-- A thought after the talk: it shows once the speech balloon before it has gone. The fish thinks
-- of a decoration of its tank (a heart in a tank without one) with its eyes closed, and hearts
-- rise from its mouth when the thought has gone.
function Action_FISH_THINK(v)
  local panels = FishPart("GetFishPanelsManager")
  if not panels then return end
  local decoration = AnyDecorationName()
  if decoration then
    panels:AddToQueueThinkBalloonAboutDecor(decoration, 3, "REMOVE_CONDITION_BEHAVIOUR_FINISHED")
  else
    panels:AddThinkBallonToQueue(AnyOf(FishTalk.thoughts), 3, "REMOVE_CONDITION_BEHAVIOUR_FINISHED")
  end
  local face = FishPart("GetFace")
  if face then face:Set_STATE_EYES_CLOSED(1, 2, 0, -1) end
  -- The hearts drift to the side the fish faces on the screen.
  local side = fish:GetPath():FaceDirection().x < 0 and "Left" or "Right"
  -- A moment between the thought and the hearts.
  panels:AddPauseToQueue(0.5)
  panels:AddMouthParticleEffectToQueue("Hearts" .. side, false, true, "REMOVE_CONDITION_BEHAVIOUR_FINISHED", 0)
end

-- Now and then an idle fish talks, thinks or does a trick on its own.
function Action_FISH_CHAT(v)
  local panels = FishPart("GetFishPanelsManager")
  local animations = FishPart("GetGlobalAnimations")
  if not panels or not animations then return end
  local r = RandomFloat(0, 1)
  if r < 0.4 then
    panels:AddMouthSpeechBalloonToQueue("CONTENT_TYPE_TEXT", AnyOf(FishTalk.lines), 4,
                                        "REMOVE_CONDITION_BEHAVIOUR_FINISHED", IPoint(0, 0))
  elseif r < 0.7 then
    panels:AddThinkBallonToQueue(AnyOf(FishTalk.thoughts), 4, "REMOVE_CONDITION_BEHAVIOUR_FINISHED")
  else
    animations:SetState(ClickTrick(), 0.3, 0.5)
  end
end

function Init_BEHAVIOUR_TUTORIAL(v) QueueIdleSwims(2) end
function Finish_BEHAVIOUR_TUTORIAL(v) end

-- Once per tank frame: the fish's share of the tank's behaviour update. Fish choose their
-- behaviours themselves when their queues run empty, so nothing is needed here yet.
function FishUpdateBehaviour(dt) end
if not UpdateBehaviour then
  function UpdateBehaviour(dt) FishUpdateBehaviour(dt) end
end
