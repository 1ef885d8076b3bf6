#pragma once

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>

class TiXmlElement;

// One achievement of a player profile: progress towards one target or three stage targets.
// AddProgress is the single way game code advances it. Owned by the profile; main thread.
class Achievement
{
  public:
    // Told (text, iconId) for every target reached; the achievement popups install it. Without one
    // the announcement is only logged.
    typedef std::function<void(const std::string& text, const std::string& iconId)> Announcer;
    static void SetAnnouncer(Announcer announcer);

    Achievement() = default;
    void Read(int id, const TiXmlElement* element);
    void Write(TiXmlElement* element) const;

    // The number of the last target reached in this call, 0 when none.
    int AddProgress(int delta);

    int GetId() const { return _id; }
    const std::string& GetIconId() const { return _iconId; }
    int GetProgress() const { return _progress; }
    int GetStage() const { return _stage; }
    int GetStatus() const { return _status; }
    bool HasStages() const { return _stage != 0; }
    bool IsOneSession() const { return _oneSession; }
    int GetStageTarget() const;
    // A new run's start of a one-session achievement: its progress back to 0 unless complete.
    void ResetSessionProgress();

  private:
    void Announce(const std::string& suffix) const;
    void ComputeStatus();
    bool IsCompleteSingleTarget() const;

    int _id = 0;
    std::string _iconId;
    int _intermediate = 0;
    int _advanced = 0;
    int _expert = 0;
    bool _oneSession = false;
    int _progress = 0;
    int _stage = 0;
    int _status = 0;
};
typedef boost::shared_ptr<Achievement> AchievementPtr;
