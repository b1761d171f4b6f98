#pragma once

#include <functional>

// Whether the tutorial's overlays are open, for the battle, which stands
// still behind a story dialog and hides its objective arrow behind either.
// The story dialogs and the pointer overlay register their queries; with
// none registered, neither is open.
class RkTutorialOverlays {
public:
    using Query = std::function<bool()>;

    // A story dialog is open.
    static void setStoryDialogQuery(Query query);
    static bool isStoryDialogOpen();
    // The tutorial pointer overlay is open.
    static void setInductionPointerQuery(Query query);
    static bool isInductionPointerOpen();
    // Drops both registrations (tests).
    static void reset();
};
