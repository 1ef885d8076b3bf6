/*
 * Keeps an achievement's progress as a small state machine that Read restores, AddProgress
 * advances and Write saves. Stage 0 means a single target; stages 1 to 3 work towards the
 * intermediate, advanced and expert targets, and 4 means all three are reached. ComputeStatus
 * condenses stage and progress into 0 for not begun, 1 for under way and 2 for complete. Targets
 * reached in AddProgress go to one announcer shared by all achievements.
 */
#include "game/data/Achievement.h"

#include "Core/Log.h"
#include "Core/Xml.h"
#include "game/data/GameHelpers.h"

#include <algorithm>

namespace
{
Achievement::Announcer& AnnouncerSlot()
{
    static Achievement::Announcer announcer;
    return announcer;
}
} // namespace

void Achievement::SetAnnouncer(Announcer announcer)
{
    AnnouncerSlot() = std::move(announcer);
}

void Achievement::Read(int id, const TiXmlElement* element)
{
    _id = id;
    _iconId = Xml::ElemStringAttr(element, "iconId");
    _intermediate = Xml::ElemIntAttrOr(element, "intermediate", 0);
    _advanced = _expert = 0;
    _oneSession = Xml::ElemBoolAttrOr(element, "one_session", false);
    _progress = Xml::ElemIntAttrOr(element, "progress", 0);
    _stage = Xml::ElemIntAttrOr(element, "stage", 0);
    _status = 0;
    // A non-zero hasStage starts a staged achievement at stage 1, while a positive saved stage is
    // kept.
    if (Xml::ElemHasAttr(element, "hasStage") && Xml::ElemIntAttrOr(element, "hasStage", 0) != 0 && _stage <= 0)
        _stage = 1;
    if (_stage != 0)
    {
        _advanced = Xml::ElemIntAttrOr(element, "advanced", 0);
        _expert = Xml::ElemIntAttrOr(element, "expert", 0);
    }
    // A one-session achievement starts each run afresh, except that one already complete stays
    // complete: what a player has earned is not taken back at the next start.
    if (_oneSession && !IsCompleteSingleTarget())
        _progress = 0;
    if (_stage == 0)
        _progress = std::min(_progress, _intermediate);
    // Separate ifs let one read pass several stages: with targets 10, 20 and 30, stage 1 and
    // progress 25 end at stage 3. Nothing is announced here.
    if (_stage == 1 && _progress >= _intermediate)
        _stage = 2;
    if (_stage == 2 && _progress >= _advanced)
        _stage = 3;
    if (_stage == 3 && _progress >= _expert)
    {
        _stage = 4;
        _progress = _expert;
    }
    ComputeStatus();
}

// The status is not written, since Read works it out again.
void Achievement::Write(TiXmlElement* element) const
{
    Xml::ElemSetIntAttr(element, "id", _id);
    Xml::ElemSetIntAttr(element, "progress", _progress);
    Xml::ElemSetIntAttr(element, "stage", _stage);
    Xml::ElemSetIntAttr(element, "intermediate", _intermediate);
    if (_oneSession)
        Xml::ElemSetBoolAttr(element, "one_session", true);
    if (_stage != 0)
    {
        Xml::ElemSetIntAttr(element, "advanced", _advanced);
        Xml::ElemSetIntAttr(element, "expert", _expert);
    }
    Xml::ElemSetStringAttr(element, "iconId", _iconId);
}

void Achievement::ComputeStatus()
{
    switch (_stage)
    {
    case 0:
        _status = _progress == 0 ? 0 : (_progress < _intermediate ? 1 : 2);
        break;
    case 1:
        _status = _progress != 0 ? 1 : 0;
        break;
    case 2:
    case 3:
        _status = 1;
        break;
    default:
        _status = 2;
        break;
    }
}

bool Achievement::IsCompleteSingleTarget() const
{
    // Without the check for a positive target, an achievement lacking one would count as complete
    // at progress 0.
    return _stage == 0 && _intermediate > 0 && _progress >= _intermediate;
}

void Achievement::ResetSessionProgress()
{
    // Status 2 covers both a met single target and stage 4.
    if (_status != 2)
        _progress = 0;
}

int Achievement::GetStageTarget() const
{
    switch (_stage)
    {
    case 0:
    case 1:
        return _intermediate;
    case 2:
        return _advanced;
    case 3:
        return _expert;
    default:
        return 0;
    }
}

void Achievement::Announce(const std::string& suffix) const
{
    const std::string textId = "Achievement" + std::to_string(_id) + suffix;
    std::string text;
    FindGameText(textId, text);
    WriteMessage("Achievement reached: " + textId);
    if (AnnouncerSlot())
        AnnouncerSlot()(text, _iconId);
}

int Achievement::AddProgress(int delta)
{
    if (delta < 0 || _status == 2)
        return 0;
    _progress += delta;
    int result = 0;
    if (_stage == 0)
    {
        if (_progress >= _intermediate)
        {
            _progress = _intermediate;
            Announce("Accept");
            result = 1;
        }
    }
    else
    {
        // Progress carries over between stages, so one call can reach several. With targets 10, 20
        // and 30, stage 1 and progress 5, a delta of 20 gives 25, announces "Accept1" and
        // "Accept2" and returns 2. Only the expert target caps the progress.
        if (_stage == 1 && _progress >= _intermediate)
        {
            _stage = 2;
            Announce("Accept1");
            result = 1;
        }
        if (_stage == 2 && _progress >= _advanced)
        {
            _stage = 3;
            Announce("Accept2");
            result = 2;
        }
        if (_stage == 3 && _progress >= _expert)
        {
            _progress = _expert;
            _stage = 4;
            Announce("Accept3");
            result = 3;
        }
    }
    ComputeStatus();
    return result;
}
