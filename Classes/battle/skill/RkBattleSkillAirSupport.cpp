/*
 * Turns one button press into a flight of planes: doSkill announces the use, pay settles the
 * price, routeRow picks a fighter row as the path, and launch builds a single-plane squad per VIP
 * level and gives it to the battle world. Cost and picture come from server settings; path, weapon
 * kind and flight time come from the row. No state is kept between strikes, as each one reads the
 * player and the world afresh.
 */
#include "Classes/battle/skill/RkBattleSkillAirSupport.h"

#include <memory>

#include "Classes/base/RkAssetName.h"
#include "Classes/battle/RkBattleWorldAccess.h"
#include "Classes/battle/ai/RkBattleCHNFighterAI.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkNumberTemplate.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserHooks.h"
#include "engine/Log.h"

namespace {
const char* const kPlaneLayout = "LayerFighter.csb";
}  // namespace

void RkBattleSkillAirSupport::doSkill() {
    RkBattleSkillBase::doSkill();
    if (!pay()) return;
    RkUserData* user = RkUserData::peekRkUserData();
    // A VIP level of 4 gives indexes 0 to 3: three planes in the first row and one in the second.
    const int planes = user ? user->vip_level.get() : 0;
    if (planes <= 0) return;
    RkBattleFighter* row = routeRow();
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (!row || !world) return;
    RkBattleItem* level = world->getBattleItem();
    const float width = level ? static_cast<float>(level->map_width.get()) : 0.f;
    const float height = level ? static_cast<float>(level->map_height.get()) : 0.f;
    for (int i = 0; i < planes; ++i) launch(row, i, width, height);
}

bool RkBattleSkillAirSupport::pay() {
    if (isCanFreeUse()) {
        // Free uses on record run out; with no record every strike is free.
        consumeOnceSkillFreeCount();
        return true;
    }
    RkUserData* user = RkUserData::peekRkUserData();
    const int cost = serverNumber("battle_airsupport_diamond");
    // The check comes before any change, so a refused strike leaves the money as it was: with a
    // cost of 30, a balance of 29 is refused and one of 30 is accepted, leaving 0.
    if (!user || user->diamond.get() < cost) {
        showNotice("USER_MONEY_LACK");
        return false;
    }
    user->diamond.set(user->diamond.get() - cost);
    RkConfigData* texts = RkConfigData::getRkConfigData();
    const std::string rowName = getRow() ? getRow()->name.getString() : name;
    bool filled = false;
    const std::string prompt = RkNumberTemplate::fillText(
        texts ? texts->getString("MSG_USE_SKILL_AND_MONEY_CONSUME_PROMPT") : std::string(),
        {texts ? texts->getStringForName(rowName) : rowName, std::to_string(cost)}, &filled);
    // The money is already taken here, so a template that does not fit is only logged and does not
    // undo the payment.
    if (!filled) engine::log("air support: the cost prompt does not take a name and a cost");
    RkUserHooks::showBubbleMsgOf(1, prompt, false);
    return true;
}

// Tries the current fighters, then the remaining ones and last the level's own rows, so a route
// can still be found when both battle lists are empty.
RkBattleFighter* RkBattleSkillAirSupport::routeRow() const {
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    if (!world) return nullptr;
    if (!world->getCurrFighters().empty()) return world->getCurrFighters().front();
    if (!world->getRemainFighters().empty()) return world->getRemainFighters().front();
    RkBattleItem* level = world->getBattleItem();
    if (level && !level->fighters.getRows().empty()) return level->fighters.getRows().front();
    return nullptr;
}

int RkBattleSkillAirSupport::reverseDirection(int direction) {
    // Opposite facings lie four apart, so 6 gives 2 and 2 gives 6; the input must be 1 to 8 for
    // the result to stay in that range.
    return direction > 4 ? direction - 4 : direction + 4;
}

engine::Vec2 RkBattleSkillAirSupport::formationOffset(const RkBattleFighter& row, int index,
                                                      float mapWidth, float mapHeight) {
    const float column = static_cast<float>(index % 3) * kFormationStep;
    const float line = static_cast<float>(index / 3) * kFormationStep;
    const int endEdge = row.end_edge.get();
    if (endEdge == 1 || endEdge == 3) {
        const float sign = static_cast<float>(row.end_x.get()) <= mapWidth / 2.f ? 1.f : -1.f;
        return engine::Vec2(column, line) * sign;
    }
    // Here the axes swap, so index 5 gives (150, 300) before the sign, which now follows end_y.
    // Other edge pairs get no offset, and their planes share one path.
    if (endEdge == 2 && row.start_edge.get() == 4) {
        const float sign = static_cast<float>(row.end_y.get()) <= mapHeight / 2.f ? 1.f : -1.f;
        return engine::Vec2(line, column) * sign;
    }
    return engine::Vec2();
}

std::string RkBattleSkillAirSupport::planePicture(int facing) {
    const std::string pattern = serverSetting("fighter_img");
    bool ok = false;
    const std::string picture = RkNumberTemplate::fill(pattern, {facing}, &ok);
    if (!ok || !RkAssetName::isPlainImageName(picture)) {
        engine::log("air support: fighter_img \"%s\" names no picture; the plane flies without",
                    pattern.c_str());
        return std::string();
    }
    return picture;
}

void RkBattleSkillAirSupport::launch(RkBattleFighter* row, int index, float mapWidth,
                                     float mapHeight) {
    RkBattleWorldAccess* world = RkBattleWorldAccess::getCurrWorld();
    // One offset moves both ends, so the path keeps the row's direction and length. doSkill has
    // already checked the world and the row.
    const engine::Vec2 offset = formationOffset(*row, index, mapWidth, mapHeight);
    const engine::Vec2 start = row->getStartPoint() + offset;
    const engine::Vec2 end = row->getEndPoint() + offset;
    const int facing = reverseDirection(row->direction.get());

    RkBattlePlayer* plane = RkBattlePlayer::create();
    plane->setJsonName(kPlaneLayout);
    plane->side = 10;
    plane->soldierType = 1;
    plane->setWeaponKind(row->type.get());
    plane->setDirection(facing);
    plane->setAttackRange(0);
    plane->imageName = planePicture(facing);
    plane->getAttributes()->setData(row);
    // The own planes fly the route backwards: from its end to its start.
    plane->setMapPosition(end);
    plane->setMovePoint(start);
    plane->startPoint = end;
    plane->endPoint = start;
    plane->flightSeconds = static_cast<float>(row->speed.get());
    plane->loadJsonWithUI();
    plane->init(false);
    RkBattleCHNFighterAI::create(plane);
    auto squad = std::make_unique<RkBattleSoldier>();
    squad->side = row->camp.get();
    squad->addPlayer(plane);
    world->addSkillFighter(std::move(squad));
}
