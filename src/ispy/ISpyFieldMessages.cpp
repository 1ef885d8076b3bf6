/*
 * Passes the field's messages through one if/else chain, so at most one branch handles each.
 * EditorChain comes ahead of the level's hint, tutorial and popup branches and can take a message
 * before they see it. Mouse releases go straight to the editor's handler.
 */
#include "Core/Log.h"
#include "Core/Message.h"
#include "audio/AudioManager.h"
#include "ispy/ISpyField.h"
#include "ispy/ISpyStartPopup.h"

void ISpyField::OnMessage(const Message& message)
{
    if (IsEditorMode())
        EditorBlock(message);
    else
        devModeHold.reset();
    if (message.is("ItemSetNextShellPos"))
    {
        // Works on a copy, so an item may change toFind while it handles the message.
        ISpyItemList items = toFind;
        for (const ISpyItemPtr& item : items)
            item->AcceptMessage(message);
    }
    else if (EditorChain(message))
        return;
    else if (message.is("ShowBLEffect"))
        MakeBonusLevelEffect();
    else if (message.is("ShowHint"))
    {
        // Cleared even when no target turns up and no hint flies.
        noHintUsed = false;
        FPoint from = message.getVariables().findName("pos") ? message.getVariables().getFPoint("pos") : FPoint();
        FPoint target = FindHintTarget();
        // A target of exactly (0, 0) stands for none: no sound is played and the random hint timer
        // keeps running.
        if (target.x != 0.0f || target.y != 0.0f)
        {
            MM::AudioManager::Instance().PlaySample("ispy_press_hint_button", false, 1.0f, 1.0f, false);
            WriteMessage("ISpy hint: flies to " + std::to_string(static_cast<int>(target.x)) + ", " +
                         std::to_string(static_cast<int>(target.y)));
            StartHint(from, target);
            randomHintTimer = randomHintDelay;
        }
    }
    else if (message.is("ISpyField", "TakeShell"))
    {
        // The shell the tutorial holds (found with the tutorial flag, waiting in state 1) flies on
        // to its slot; a held item of the other tutorials likewise.
        const ISpyItemPtr held = lastTutorialShell && lastTutorialShell->state == 1 ? lastTutorialShell : tutorialItem;
        if (held)
        {
            // held is a pointer copy of its own, so the item outlives this call even if its
            // handler drops the field's references.
            held->AcceptMessage(Message("Flow"));
            tutorialTargetActive = false;
            if (held == lastTutorialShell)
                tutorialTarget.reset();
        }
    }
    else if (message.is("RemoveStartPopup"))
    {
        startPopupShown = false;
        startPopup.reset();
    }
    else if (message.is("GlowTutItem"))
    {
        if (tutorialItem && tutorialItem->state == 3)
            tutorialItem->highlighted = true;
    }
}

bool ISpyField::OnMouseUp(const IPoint& point)
{
    return EditorMouseUp(point);
}
