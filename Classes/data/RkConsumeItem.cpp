/*
 * Checks costs and requirements against the player record, and takes or gives the resources they
 * name. Checking and paying are separate steps: comsume() does not look at the balance, so a
 * caller runs canConsume() first, with the same multiplier. The list functions apply the
 * single-item ones in row order.
 */
#include "Classes/data/RkConsumeItem.h"

#include <algorithm>
#include <cmath>

#include "Classes/Utility/RkUtility.h"
#include "Classes/Utility/RkXmlValueCodec.h"
#include "Classes/data/RkPlayerAccess.h"

bool RkConsumeItem::init() {
    type.bind(getXmlRoot(), "type");
    value.bind(getXmlRoot(), "value");
    num.bind(getXmlRoot(), "num");
    return true;
}

int RkConsumeItem::getNum(float multiplier) const {
    // Rounding down favours the payer: num 3 with multiplier 0.5 gives 1.5 and costs 1.
    float scaled = static_cast<float>(num.get()) * multiplier;
    // A negative amount would turn a cost into a gain that always passes.
    return std::max(0, RkUtility::clampToInt(std::floor(scaled)));
}

bool RkConsumeItem::canConsume(float multiplier) const {
    RkPlayerAccess* player = RkPlayerAccess::get();
    if (!player) return false;
    int code = type.get();
    if (RkPlayerAccess::isResourceCode(code))
        return player->getResource(code) >= getNum(multiplier);
    // Codes that are not resources are conditions to meet, so the multiplier plays no part.
    // "value" holds a title, a building name or a module id depending on the code; just the
    // building case also reads num, as the lowest level accepted.
    switch (code) {
        case 5:
            return player->hasSuperWithTitle(value.getString());
        case 11:
            return player->getBuildingLevel(value.getString()) >= num.get();
        case 15:
            return player->isUnlock(RkXmlValue::parseInt(value.getCString()));
        default:
            return false;
    }
}

void RkConsumeItem::comsume(float multiplier) const {
    RkPlayerAccess* player = RkPlayerAccess::get();
    // A requirement such as a building level is met, not spent, so it leaves the player unchanged.
    if (player && RkPlayerAccess::isResourceCode(type.get()))
        player->addResource(type.get(), -getNum(multiplier));
}

void RkConsumeItem::award(float multiplier) const {
    RkPlayerAccess* player = RkPlayerAccess::get();
    if (player && RkPlayerAccess::isResourceCode(type.get()))
        player->addResource(type.get(), getNum(multiplier));
}

bool RkConsumeItem::canConsumeAll(const List& list, std::vector<int>& missing, float multiplier) {
    bool all = true;
    for (RkConsumeItem* item : list.getRows()) {
        // There is no early exit, so missing names all failures; two failing items of one type add
        // their code twice.
        if (!item->canConsume(multiplier)) {
            missing.push_back(item->type.get());
            all = false;
        }
    }
    return all;
}

bool RkConsumeItem::canConsumeAll(const List& list, float multiplier) {
    std::vector<int> missing;
    return canConsumeAll(list, missing, multiplier);
}

void RkConsumeItem::consumeAll(const List& list, float multiplier) {
    for (RkConsumeItem* item : list.getRows()) item->comsume(multiplier);
}

void RkConsumeItem::awardAll(const List& list, float multiplier) {
    for (RkConsumeItem* item : list.getRows()) item->award(multiplier);
}
