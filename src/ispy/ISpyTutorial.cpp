#include "ispy/ISpyTutorial.h"

#include "Core/Message.h"
#include "Core/MessageManager.h"
#include "game/data/GameInfo.h"

bool ISpyTutorialActive = false;

namespace
{
void Send(const std::string& data, int id)
{
    Message message("ISpyTutorial", data, id);
    message.setTargetLayer("ISpyLayer");
    Core::GetMessageManager().putMessage(message);
}
} // namespace

void ShowISpyTutorialStep(int id, const std::map<std::string, IPoint>& points, bool onlyIfEnabled)
{
    if (onlyIfEnabled && IsTutorialHelperDisabled(id))
        return;
    Message message("ISpyTutorial", std::string("Show"), id);
    for (const auto& point : points)
        message.getVariables().setPoint(point.first, point.second);
    message.setTargetLayer("ISpyLayer");
    Core::GetMessageManager().putMessage(message);
}

void HideISpyTutorial()
{
    Send("Hide", 0);
}

void HideISpyTutorialNow()
{
    Send("HideNow", 0);
}

bool IsTutorialHelperDisabled(int id)
{
    GameInfo* game = GameInfo::Current();
    return !game || game->IsISpyHelperDisabled(id);
}

void SetTutorialHelperDisabled(int id, bool disabled)
{
    GameInfo* game = GameInfo::Current();
    if (!game)
        return;
    game->SetISpyHelperDisabled(id, disabled);
    if (id == 1)
        game->SetISpyHelperDisabled(12, disabled);
    else if (id == 12)
        game->SetISpyHelperDisabled(1, disabled);
}
