/*
 * Sends run to the base's running step, with path finding.
 */
#include "Classes/battle/sprite/RkBattleCHNJournalistAction.h"

void RkBattleCHNJournalistAction::run(const engine::Vec2& point) {
    runTo(point);
}
