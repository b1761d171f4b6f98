#pragma once

#include <functional>
#include <vector>

// Where a screen sends the player when a cost cannot be paid: the quick-shop
// dialog offering the missing resources. The shop registers its dialog with
// setOpener; until it does, show() logs the missing type codes and records
// the call, so screens that need the shop work (and can be tested) before
// it exists.
class RkQuickShop {
public:
    using Opener = std::function<void(const std::vector<int>& missingTypes)>;

    static void setOpener(Opener opener);
    // Opens the quick shop for the resource type codes that are short.
    static void show(const std::vector<int>& missingTypes);
    // The calls made while no opener was registered, oldest first.
    static const std::vector<std::vector<int>>& unansweredCalls();
    // Drops the opener and the recorded calls (tests).
    static void reset();
};
