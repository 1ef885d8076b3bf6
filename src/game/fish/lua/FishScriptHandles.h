#pragma once

#include "Core/ScriptHandle.h"

class Fish;
class FishPath;
class Velocity;

// Scripts hold fish and their parts through weak handles: a call on a fish that has left the
// tank (or on one of its parts) raises a Lua error naming the call instead of touching freed
// memory.
typedef ScriptHandle<Fish> FishHandle;
typedef ScriptHandle<FishPath> FishPathHandle;
typedef ScriptHandle<Velocity> VelocityHandle;
