#pragma once

#include "Core/ScriptHandle.h"

class Eyes;
class Face;
class Fins;
class Tail;
class GlobalAnimations;
class FishPanelsManager;

// Scripts hold a fish's parts through weak handles, like the fish itself: a call on a part of a
// fish that has left the tank raises a Lua error naming the call.
typedef ScriptHandle<Eyes> EyesHandle;
typedef ScriptHandle<Face> FaceHandle;
typedef ScriptHandle<Fins> FinsHandle;
typedef ScriptHandle<Tail> TailHandle;
typedef ScriptHandle<GlobalAnimations> GlobalAnimationsHandle;
typedef ScriptHandle<FishPanelsManager> FishPanelsManagerHandle;
