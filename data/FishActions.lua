-- Fish actions: the functions that the action queue calls by name when an action begins (its
-- init function) or ends (its finish function), with the action's variables. The global "fish" is
-- the fish whose action it is. Calls on parts a fish may lack (face, eyes, panels) are guarded.

local function Part(getter)
  if fish[getter] then return fish[getter](fish) end
  return nil
end

-- One leg of an idle swim: a random point at a distance, at a cruising speed (the variable
-- "speed" overrides it).
function Action_1_BEHAVIOUR_IDLE_SWIMMING(v)
  local speed = v:getFloat("speed")
  if speed <= 0 then
    speed = RandomFloat(FishTuning.swimSpeedMin, FishTuning.swimSpeedMax)
  end
  -- A leg "toward the viewer" swims to a point turned toward the glass.
  if v:getBool("towardViewer") then
    fish:GetPath():AddRandomPointRotatedToUser(FishTuning.swimPointDistance)
  else
    fish:GetPath():AddRandomPoint(FishTuning.swimPointDistance)
  end
  local velocity = fish:GetV()
  velocity:Clear()
  velocity:Push_CHANGING_METHOD_EASE(speed, 1.5, 0.5, 0.5)
end

function Action_WAIT(v) end
function Action_NONE(v) end

-- The school's stop next to its leader.
function Action_STOPPING(v)
  fish:GetV():Push_CHANGING_METHOD_STOPPING_FUNCTION(60)
end
function Finish_Action_STOPPING(v) end

function Init_ACTION_MOVE(v)
  fish:MoveTo(v:getVector3("screenPoint"), v:getVector3("dir"), v:getFloat("speed"))
end

function Init_ACTION_TURNING(v)
  local path = fish:GetPath()
  local kind = v:getString("type")
  local speed = v:getFloat("speed")
  if kind == "player" then
    path:TurnToPlayer(speed)
  elseif kind == "horizontal" then
    path:TurnToHorizontal(speed)
  elseif kind == "onVector" then
    local f = path:FaceDirection()
    local d = v:getVector3("dir")
    path:TurnToVector(Vector3(f.x + d.x, f.y + d.y, f.z + d.z), speed)
  else
    path:TurnToVector(v:getVector3("dir"), speed)
  end
end

function Init_ACTION_EYES_TURNING(v)
  local eyes = Part("GetEyes")
  if eyes then eyes:Set_STATE_EYES_TURNING(v:getFloat("speed"), v:getVector3("dir"), 0.3, v:getFloat("pause")) end
end

local function Mimic(v, set)
  local face = Part("GetFace")
  if not face then return end
  local name = v:getString("mimic")
  local method = (set and "Set_STATE_" or "Add_STATE_") .. string.upper(name)
  if face[method] then
    face[method](face, v:getFloat("speed"), v:getFloat("pauseDuration"), v:getFloat("delay"),
                 v:getFloat("disappearanceDuration"))
  end
end
function Init_ACTION_ADDING_MIMIC(v) Mimic(v, false) end
function Init_ACTION_SETTING_MIMIC(v) Mimic(v, true) end

-- A talk: a speech balloon with the text at the fish's mouth for the talk's time (the action itself
-- ends at once); a change of behaviour hides it sooner.
function Init_ACTION_SPEAKING(v)
  local panels = Part("GetFishPanelsManager")
  if not panels then return end
  panels:AddMouthSpeechBalloonToQueue("CONTENT_TYPE_TEXT", v:getString("textId"), v:getFloat("time"),
                                      "REMOVE_CONDITION_BEHAVIOUR_FINISHED", IPoint(0, 0))
  local shift = v:getFloat("shift")
  if shift ~= 0 then panels:SetShiftBaloon(shift) end
end

-- A whole-body trick of the species; the action ends when the trick has played.
local function GlobalAnimation(name, appearance, disappearance)
  local animations = Part("GetGlobalAnimations")
  if animations then animations:SetState(name, appearance, disappearance) end
end

function Init_ACTION_GLOBAL_ANIM(v) GlobalAnimation(v:getString("anim"), 0.3, 0.3) end
function Finish_ACTION_GLOBAL_ANIM(v) end
function Init_ACTION_SETTING_MY_GLOBAL_ANIMATION(v)
  GlobalAnimation(v:getString("anim"), v:getFloat("appearance"), v:getFloat("disappearance"))
end
-- The same trick under the name the action queue keeps through a behaviour change.
Init_ACTION_SETTING_GLOBAL_ANIMATION = Init_ACTION_SETTING_MY_GLOBAL_ANIMATION
function Finish_ACTION_SETTING_GLOBAL_ANIMATION(v) end

function Action_WaitDialog(v) fish:AcceptMessage(Message("WaitDialog")) end

-- The first fish of a dialog passes the word: the second fish, when it is waiting for it, says its
-- line of the scene. The dialog ends when the first fish changes its behaviour.
function DialogLogic(v)
  if not fishes or not fish:InDialog() or fish:WaitDialog() then return end
  local other = fishes:getByDialogIndex(2)
  if not other or not other:WaitDialog() then return end
  other:AcceptMessage(Message("StartActiveDialog"))
  -- Its waiting gives way to its line, for as long as the line takes to read, and it waits again
  -- until the dialog ends. Its actions run with it as "fish".
  local speaker = fish
  local answers = FishDialog and FishDialog.answers or { "FishSays_Hello" }
  other:ClearActionsQueue()
  -- The pause that held its balloons gives way to its answer.
  local panels = other.GetFishPanelsManager and other:GetFishPanelsManager()
  if panels then panels:ClearMouthQueue(true) end
  other:AddActionToQueue_AddTalkText(answers[RandomInt(1, #answers)])
  -- Its answer, too, waits for the player's click when it stays long enough.
  other:AddEndMessageToLastAction(Message("AddNextClick"))
  -- It does its trick as it answers.
  local trick = gameInfo:GetFishSpecificAnimation(other:GetIndex(), "onFishClick")
  if trick == "" then trick = "laughs" end
  other:AddActionToQueue_ShowGlobalAnim(trick)
  other:AddActionToQueue_WaitOtherPerson()
  fish = speaker
end
function Action_AcceptMessage(v)
  local message = v:getString("message")
  fish:AcceptMessage(Message(message))
end
