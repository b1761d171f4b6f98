/*
 * Binds a rung's level, then loads its costs from the same element.
 */
#include "Classes/data/RkConsumeLadder.h"

bool RkConsumeLadder::init() {
    level.bind(getXmlRoot(), "level");
    consumes.loadChilds(getXmlRoot());
    return true;
}
