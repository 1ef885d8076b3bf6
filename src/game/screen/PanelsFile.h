#pragma once

#include "game/widgets/Panel.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// The panels file of the tank screen: one "panel" element per panel, whose "name" picks the
// panel class and whose "stateName", "stateName3", "stateName4", ... name the regimes it belongs
// to. Panel classes register their kind here by name; an element of a kind that nobody
// registered is logged and skipped. Main thread.
class TankWidget;

namespace PanelsFile
{
// What a panel may be given at creation: the tank screen that reads the file (null outside one)
// and the panels created before it in this run, by kind (the experience star takes the
// experience bar this way, so "experienceStar" comes after "experienceProgress" in the file).
struct Context
{
    TankWidget* screen = nullptr;
    const std::map<std::string, PanelPtr>* created = nullptr;

    PanelPtr Created(const std::string& kind) const;
};

// Makes a panel that draws at the given priority.
typedef std::function<PanelPtr(int drawPriority, const Context& context)> Creator;

// A later registration of the same kind replaces the earlier one.
void RegisterKind(const std::string& kind, Creator creator);
void RegisterKind(const std::string& kind, std::function<PanelPtr(int drawPriority)> creator);
void UnregisterKind(const std::string& kind);
bool IsKindRegistered(const std::string& kind);

// Whether this edition and distribution show panels of the kind: "moreQuorvelGames" needs the
// global bool "need_vorsk" (default true), "prequel" "need_banner" (default true),
// "LogoFreemium" "LogoFreemium" (default false); "trophies" only without "extras_button",
// "extras" only with it; "screensaver" neither in the collector's edition nor for the publisher
// "quillomark", "bonus_levels_left" only there; "bonus_levels_right" never.
bool IsKindShown(const std::string& kind);

struct Entry
{
    std::string kind;
    PanelPtr panel;
    // False for "stateName" "none": the panel lives only where its kind keeps it.
    bool listed = false;
};

// Creates, loads and gives the regimes of every panel of the file, in file order; a panel's
// draw priority is the count of panels created before it. Regime names outside known are
// logged and left out. A missing or malformed file is logged and gives nothing.
std::vector<Entry> Read(const std::string& fileName, const std::set<std::string>& known, TankWidget* screen = nullptr);
} // namespace PanelsFile
