#pragma once

#include <functional>
#include <vector>

// Where a screen sends the player when a cost cannot be paid: the quick-shop
// dialog offering the missing resources. The shop registers its dialog with
// setOpener; until it does, show() logs the missing type codes. Every call
// is recorded, so tests can read what a screen asked for.
class RkQuickShop {
public:
    using Opener = std::function<void(const std::vector<int>& missingTypes)>;

    static void setOpener(Opener opener);
    // Opens the quick shop for the resource type codes that are short.
    static void show(const std::vector<int>& missingTypes);
    // The missing type codes of every call, oldest first.
    static const std::vector<std::vector<int>>& calls();
    // Drops the opener and the recorded calls (tests).
    static void reset();
};
