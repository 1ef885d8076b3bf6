/*
 * Resolves a text id, logs the text as an error and passes it to one process-wide sink if set.
 */
#include "game/data/ActionTrouble.h"

#include "Core/Log.h"
#include "game/data/GameHelpers.h"

namespace
{
ActionTrouble::Sink& SinkSlot()
{
    static ActionTrouble::Sink sink;
    return sink;
}
} // namespace

namespace ActionTrouble
{
void SetSink(Sink sink)
{
    SinkSlot() = std::move(sink);
}

void Tell(const std::string& textId)
{
    std::string text;
    // An entry that is present but empty also falls back to the id.
    if (!FindGameText(textId, text) || text.empty())
        text = textId;
    WriteError("Told the player: " + text);
    if (SinkSlot())
        SinkSlot()(text);
}
} // namespace ActionTrouble
