/*
 * Holds two replaceable callbacks in one shared place and asks them at each call, so no overlay
 * state is copied here.
 */
#include "Classes/tutorial/RkTutorialOverlays.h"

#include <utility>

namespace {
struct Queries {
    RkTutorialOverlays::Query storyDialog;
    RkTutorialOverlays::Query inductionPointer;
};

Queries& queries() {
    // Built on first use, so it exists however early a query is registered.
    static Queries q;
    return q;
}
}  // namespace

void RkTutorialOverlays::setStoryDialogQuery(Query query) {
    queries().storyDialog = std::move(query);
}

bool RkTutorialOverlays::isStoryDialogOpen() {
    // Calling an empty std::function throws, hence the test before the call.
    return queries().storyDialog && queries().storyDialog();
}

void RkTutorialOverlays::setInductionPointerQuery(Query query) {
    queries().inductionPointer = std::move(query);
}

bool RkTutorialOverlays::isInductionPointerOpen() {
    return queries().inductionPointer && queries().inductionPointer();
}

void RkTutorialOverlays::reset() {
    queries() = Queries();
}
