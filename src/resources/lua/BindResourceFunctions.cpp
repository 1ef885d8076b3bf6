/*
 * Gives Lua scripts their functions for loading resources, uploading and releasing them, asking
 * for memory use and reading texts. A loading function only creates a job and attaches it to the
 * running script thread, and the yield policy then suspends that script. The remaining functions
 * call the resource registry directly and return when it is done. The upload and release calls
 * also stop the frame timer, which they reach through the one piece of shared state here, the
 * timer source.
 */
#include "resources/lua/BindResourceFunctions.h"

#include "Core/LuaThread.h"
#include "Core/Timer.h"
#include "resources/LoadingJobs.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"

#include <boost/make_shared.hpp>
#include <lua.hpp>
#include <luabind/luabind.hpp>
#include <luabind/yield_policy.hpp>

namespace
{
// Empty until SetFrameTimerSource is called, and an empty std::function tests false, so the pauses
// do nothing before then.
LuaC::FrameTimerSource g_frameTimerSource;

// The frame timer stands still while a group call runs: its time is not frame time.
class FrameTimerPause
{
  public:
    // The source is asked once and the timer kept, so the destructor resumes the same timer that
    // was paused even if the source is replaced in between.
    FrameTimerPause() : _timer(g_frameTimerSource ? g_frameTimerSource() : nullptr)
    {
        if (_timer)
        {
            _timer->Pause();
        }
    }
    // Being a destructor, it also runs when the registry call leaves by an exception, so the timer
    // is not left standing.
    ~FrameTimerPause()
    {
        if (_timer)
        {
            _timer->Resume();
        }
    }
    // A copy would resume the timer a second time.
    FrameTimerPause(const FrameTimerPause&) = delete;
    FrameTimerPause& operator=(const FrameTimerPause&) = delete;

  private:
    Core::Timer* _timer;
};

// Outside a script thread (the main script state) a load request does nothing.
void Attach(const Core::JobBasePtr& job)
{
    // Without a thread the job has no other holder and is destroyed when the caller's pointer goes
    // out of scope.
    if (LuaThread* thread = Thread())
    {
        thread->AttachJob(job);
    }
}

void LoadResource(const std::string& path)
{
    Attach(boost::make_shared<LuaC::LoadResourceJob>(path));
}

void LoadEffects(const std::string& path)
{
    Attach(boost::make_shared<LuaC::LoadEffectsJob>(path));
}

void LoadEffectsGroup(const std::string& path, const std::string& group)
{
    Attach(boost::make_shared<LuaC::LoadEffectsJob>(path, group));
}

// Bound to scripts as the form of LoadText with two arguments, and also the common path of
// LoadText and ReloadText below.
void LoadTextReload(const std::string& path, bool reload)
{
    Attach(boost::make_shared<LuaC::LoadTextJob>(path, reload));
}

void LoadText(const std::string& path)
{
    LoadTextReload(path, false);
}

void ReloadText(const std::string& path)
{
    LoadTextReload(path, true);
}

void UploadResourceGroup(const std::string& group)
{
    // The guard needs a name: an unnamed temporary would be destroyed at the end of this line,
    // before the upload starts.
    FrameTimerPause pause;
    Core::ResourceRegistry::Instance().UploadGroup(group);
}

void ReleaseResourceGroup(const std::string& group)
{
    FrameTimerPause pause;
    Core::ResourceRegistry::Instance().ReleaseGroup(group);
}

void UploadResource(const std::string& id)
{
    FrameTimerPause pause;
    Core::ResourceRegistry::Instance().UploadResource(id);
}

void ReleaseResource(const std::string& id)
{
    FrameTimerPause pause;
    Core::ResourceRegistry::Instance().ReleaseResource(id);
}

void ClearTexts()
{
    Core::ResourceRegistry::Instance().ClearTexts();
}

// Scripts get byte counts as unsigned: a total past 2 GiB stays positive.
unsigned int GetTextureMemoryInUse()
{
    // A total held in 32 signed bits as -2147483648 comes out of the cast as 2147483648.
    return static_cast<unsigned int>(Core::ResourceRegistry::Instance().GetMemoryInUse(""));
}

unsigned int GetTextureMemoryInUseByGroup(const std::string& group)
{
    return static_cast<unsigned int>(Core::ResourceRegistry::Instance().GetMemoryInUse(group));
}

unsigned int GetStreamingAnimationMemoryInUse()
{
    return static_cast<unsigned int>(Core::ResourceRegistry::Instance().GetStreamingAnimationMemoryInUse(""));
}

unsigned int GetStreamingAnimationMemoryInUseByGroup(const std::string& group)
{
    return static_cast<unsigned int>(Core::ResourceRegistry::Instance().GetStreamingAnimationMemoryInUse(group));
}

// The plain text of a text resource: markup removed, variables filled in. An unknown id gives
// the empty text.
std::string GetLocalText(const std::string& id)
{
    // The local pointer holds the text while ToString runs, even if the registry drops its entry
    // meanwhile.
    TTextPtr text = Core::ResourceRegistry::Instance().GetTextPtr(id);
    return text ? text->ToString() : std::string();
}
} // namespace

namespace LuaC
{
// Takes effect with the next pause. Passing an empty function switches pausing off again.
void SetFrameTimerSource(const FrameTimerSource& source)
{
    g_frameTimerSource = source;
}

// The state must have been opened for luabind before this call. The two "LoadText" entries are
// overloads told apart by their argument count. A loading function added here needs the yield
// policy too, or the script would run on before its job has finished.
void BindResourceFunctions(lua_State* L)
{
    using namespace luabind;
    // The loading functions suspend the calling script thread until their job has run.
    module(L)[def("LoadResource", &LoadResource, yield), def("LoadEffects", &LoadEffects, yield),
              def("LoadEffectsGroup", &LoadEffectsGroup, yield), def("LoadText", &LoadTextReload, yield),
              def("LoadText", &LoadText, yield), def("ReloadText", &ReloadText, yield),
              def("UploadResourceGroup", &UploadResourceGroup), def("ReleaseResourceGroup", &ReleaseResourceGroup),
              def("UploadResource", &UploadResource), def("ReleaseResource", &ReleaseResource),
              def("ClearTexts", &ClearTexts), def("GetTextureMemoryInUse", &GetTextureMemoryInUse),
              def("GetTextureMemoryInUseByGroup", &GetTextureMemoryInUseByGroup),
              def("GetStreamingAnimationMemoryInUse", &GetStreamingAnimationMemoryInUse),
              def("GetStreamingAnimationMemoryInUseByGroup", &GetStreamingAnimationMemoryInUseByGroup),
              def("GetLocalText", &GetLocalText)];
}
} // namespace LuaC
