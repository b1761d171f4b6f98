/*
 * Keeps one replaceable creator function and calls it for each page requested; while none is set,
 * the result is null.
 */
#include "Classes/framework/RkBuildingUpgradePage.h"

namespace {
RkBuildingUpgradePage::Creator& creatorSlot() {
    static RkBuildingUpgradePage::Creator creator;
    return creator;
}
}  // namespace

void RkBuildingUpgradePage::setCreator(Creator creator) {
    creatorSlot() = std::move(creator);
}

RkBuildingUpgradePage* RkBuildingUpgradePage::createPage() {
    return creatorSlot() ? creatorSlot()() : nullptr;
}
