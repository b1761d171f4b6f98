/*
 * Reports a finished battle to the server and turns the reply into the result panel. Loading the
 * layout sends the report; the matching reply sets _accepted, replaces the level's awards after an
 * ordinary battle, and leads through calcBattleResultData() to open(). The back button ends the
 * world, grants what was won and goes home. These steps look up the current world and its battle
 * row afresh, so the world has to last until exitBattle(). netExitBattle() uses no panel state,
 * which lets the pause panel send the same report.
 */
#include "Classes/battle/screen/RkViewBattleResult.h"

#include <algorithm>

#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/screen/RkViewBattlePause.h"
#include "Classes/battle/screen/RkWidgetSoldierPlayedInfo.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/unit/RkDataObjectAttBase.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkAwardItem.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkBattleResultCondition.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkBattleHttpData.h"
#include "engine/Log.h"
#include "engine/Timeline.h"
#include "engine/ui/ImageView.h"

namespace {

RkViewBattleResult* s_current = nullptr;

// A missing row or a row without conditions counts as 0 stars, so callers needn't check for
// either.
int victoryStars(RkBattleItem* row) {
    RkBattleResultCondition* condition = row ? row->getResultCondition() : nullptr;
    return condition ? condition->victoryStar() : 0;
}

}  // namespace

std::vector<RkBattleSoldier*> RkViewBattleResult::ownSquads(int dept) {
    std::vector<RkBattleSoldier*> out;
    RkBattleWorld* world = RkBattleWorld::getCurrWorld();
    if (!world) return out;
    for (RkBattleSoldier* squad : world->getSoldiers()) {
        if (squad->side != 10 || squad->dept != dept) continue;
        // The first member decides for the whole squad. A squad with no members left can't be
        // tested and stays in, so a wiped-out squad still appears in the report and in the loss
        // list.
        if (!squad->getPlayers().empty() && squad->getPlayers().front()->isNPC) continue;
        out.push_back(squad);
    }
    return out;
}

RkViewBattleResult* RkViewBattleResult::create() {
    return engine::createWithInit<RkViewBattleResult>();
}

RkViewBattleResult* RkViewBattleResult::getCurrRkViewBattleResult() {
    return s_current;
}

void RkViewBattleResult::registerWithWorld() {
    RkBattleWorld::setResultPanelCreator(
        []() -> RkUILayout* { return RkViewBattleResult::create(); });
}

RkViewBattleResult::RkViewBattleResult() {
    setJsonName("LayerViewBattleResult.csb");
    s_current = this;
    // Subscribing in the constructor puts the listener in place before onAfterLoadJsonWithUI()
    // sends the report.
    _reply.subscribe(this, &RkViewBattleResult::onNetCallEvent, "battle result");
}

RkViewBattleResult::~RkViewBattleResult() {
    // Only the panel still registered clears the pointer; if a newer panel has taken it over,
    // destroying the older one leaves it alone.
    if (s_current == this) s_current = nullptr;
}

void RkViewBattleResult::cleanup() {
    // Dropped before the base cleanup, so a late reply doesn't reach a panel that is being taken
    // down.
    _reply.drop();
    RkUILayout::cleanup();
}

void RkViewBattleResult::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    // Taps meant for the battle below stop here.
    root->setTouchEnabled(true);
    root->setSwallowTouches(true);
    _timeline = engine::Timeline::create(getJsonName().getString());
    if (_timeline) runAction(_timeline);
    // The icon stays hidden until calcBattleResultData() has chosen between the win and the fail
    // picture.
    if (engine::Node* icon = findInChildByName("imgIconResult")) icon->setVisible(false);
    if (RkBattleWorld* world = RkBattleWorld::getCurrWorld()) world->removeEffectUI();
    bindEvent();
    netExitBattle();
    if (RkWidgetSoldierPlayedInfo* panel = RkWidgetSoldierPlayedInfo::getCurrPlayedInfo())
        panel->exitBattle();
}

void RkViewBattleResult::bindEvent() {
    bindButton("btnBack", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickUIEvent(sender, type);
    });
}

// Collects the state of the battle as it stands at the call and sends it as one message. A PVP
// fight sends its ids and the star count; another battle sends its names, its stars and three
// lists of the player's squads.
void RkViewBattleResult::netExitBattle() {
    RkBattleWorld* world = RkBattleWorld::getCurrWorld();
    if (!world) {
        engine::log("battle result: no battle to report");
        return;
    }
    RkUserData* user = RkUserData::getRkUserData();
    RkBattleItem* row = world->getBattleItem();
    const int stars = victoryStars(row);
    RkJsonData json;
    int type = kExitBattleType;
    if (user->isPVP.get()) {
        type = kPvpResultType;
        json.add("id", user->pvpBattleId.get());
        json.add("user_id", RkBattleHttpData::getHttpData()->getUserId());
        json.add("map_id", user->pvpMapId.get());
        json.add("rival", user->pvpRival.get().text);
        json.add("outcome", stars);
        json.add("integral", stars);
        json.add("type", 1);
    } else {
        // Without a battle row the names go out empty and the rest of the report is still sent.
        json.add("battle_group", row ? row->groupName.get().text : std::string());
        json.add("battle_name", row ? row->name.getString() : std::string());
        json.add("battle_type", user->battleMode.get() == 1 ? "battles" : "instances");
        json.add("star", stars);
        RkJsonData soldiers(RkJsonData::Array);
        soldiers.name = "soldiers";
        for (RkBattleSoldier* owned : ownSquads(kDeptSoldier)) {
            const RkBattleSoldier& squad = *owned;
            // The squad's level is the highest battleLevel among the members present; the start
            // value 1 is what a squad with none left reports.
            int level = 1;
            for (RkBattlePlayer* member : squad.getPlayers())
                level = std::max(level, member->getAttributes()->battleLevel.get());
            RkJsonData item;
            item.add("name", squad.soldierName);
            // Men who fled count as kept: 12 in the field and 3 fled are reported as 15.
            item.add("curr_peoples", static_cast<int>(squad.getPlayers().size()) + squad.fledCount);
            item.add("level", level);
            soldiers.add(item);
        }
        RkJsonData supers(RkJsonData::Array);
        supers.name = "supers";
        for (RkBattleSoldier* owned : ownSquads(kDeptHero)) {
            const RkBattleSoldier& squad = *owned;
            RkBattlePlayer* first =
                squad.getPlayers().empty() ? nullptr : squad.getPlayers().front();
            RkJsonData item;
            item.add("name", squad.soldierName);
            // A hero squad is described by its first member alone. With no member left it reports
            // 0 hp and level 1.
            item.add("hp", first ? first->hp.get() : 0);
            item.add("level", first ? first->getAttributes()->level.get() : 1);
            supers.add(item);
        }
        RkJsonData tanks(RkJsonData::Array);
        tanks.name = "tanks";
        for (RkBattleSoldier* owned : ownSquads(kDeptTank)) {
            const RkBattleSoldier& squad = *owned;
            RkJsonData item;
            item.add("name", squad.soldierName);
            // Tanks are reported by how many were lost, not how many remain: 5 members with 3
            // present give 2. Fled ones are not added back here.
            item.add("count", squad.memberCount - static_cast<int>(squad.getPlayers().size()));
            tanks.add(item);
        }
        json.add(soldiers);
        json.add(supers);
        json.add(tanks);
    }
    RkNetWorkScene::sendGameMessageAndWait(json, type);
}

void RkViewBattleResult::onNetCallEvent(engine::Ref* event) {
    const rapidjson::Document* reply = RkNetWorkScene::getReply(event);
    if (!reply) return;
    const int type = RkNetWorkScene::getReplyType(*reply);
    // Replies to other messages arrive here too and must leave _accepted and the panel untouched.
    if (type != kExitBattleType && type != kPvpResultType) return;
    rapidjson::Document value;
    // A refusal shows its "msg"; the panel still leads home, granting nothing.
    _accepted = RkScreenReply::readOwnReply(event, {type}, value);
    // A PVP reply carries no awards to store, so the panel is filled and opened even after a
    // refusal, and _accepted keeps exitBattle() from granting anything. The other type is filled
    // and opened only when accepted.
    if (type == kPvpResultType) {
        calcBattleResultData();
        open();
        return;
    }
    if (_accepted) onNetCallExitBattleEvent(value);
}

// Puts the server's awards into the battle row in place of the ones there. This must come before
// calcBattleResultData(), which shows the row's awards, and long before exitBattle(), which grants
// them.
void RkViewBattleResult::onNetCallExitBattleEvent(const rapidjson::Value& value) {
    RkBattleWorld* world = RkBattleWorld::getCurrWorld();
    RkBattleItem* row = world ? world->getBattleItem() : nullptr;
    if (row) {
        auto awards = value.FindMember("awards");
        auto addiction = value.FindMember("addictionType");
        // A missing or non-integer addictionType gives 0 percent, which makes the award counts
        // below 0.
        const int percent = addiction != value.MemberEnd() && addiction->value.IsInt()
                                ? addiction->value.GetInt()
                                : 0;
        row->award.clear();
        // The rows and their XML children are both emptied, so the new awards are not added to the
        // old ones.
        if (tinyxml2::XMLElement* element = row->award.getXmlElement()) element->DeleteChildren();
        if (awards != value.MemberEnd() && awards->value.IsArray()) {
            for (const rapidjson::Value& entry : awards->value.GetArray()) {
                if (!entry.IsObject()) continue;
                // A field that is absent or not an integer reads as 0 instead of stopping the
                // loop.
                auto number = [&entry](const char* key) {
                    auto m = entry.FindMember(key);
                    return m != entry.MemberEnd() && m->value.IsInt() ? m->value.GetInt() : 0;
                };
                RkAwardItem* item =
                    RkAwardItem::createRkAwardItem(number("type"), row->award.getXmlElement());
                if (!item) continue;
                item->value.set(RkStringStruct(RkNetWorkScene::getReplyText(entry, "value")));
                item->min_num.set(number("min_num"));
                item->max_num.set(number("max_num"));
                // The multiplication comes first and the division drops the remainder: 50 percent
                // of 5 is 250 / 100 = 2.
                item->setAwardNum(percent * number("num") / 100);
                row->award.add(item);
            }
        }
    }
    calcBattleResultData();
    open();
}

void RkViewBattleResult::open() {
    if (opening.get()) return;
    opening.set(true);
    engine::Timeline::playOnceThen(_timeline, "open", [this] { onPlayOpenEnd(); });
}

void RkViewBattleResult::onPlayOpenEnd() {
    if (_timeline) _timeline->clearLastFrameCallback();
    opening.set(false);
}

// Decides the outcome from the world's own conditions, not from the reply; without a world or
// conditions it is a defeat. Awards are listed after a victory only, the other lists either way.
void RkViewBattleResult::calcBattleResultData() {
    RkBattleWorld* world = RkBattleWorld::getCurrWorld();
    RkBattleResultCondition* condition = world ? world->getResultCondition() : nullptr;
    victory.set(condition && condition->canVictory());
    _shownResult = victory.get() ? kVictoryShown : kDefeatShown;
    const std::string battleName = RkUserData::getRkUserData()->currBattleName.get().text;
    auto* icon = findWidget<engine::ui::ImageView>("imgIconResult");
    if (icon) icon->setVisible(true);
    RkUtility::stopBackgroundMusic();
    if (victory.get()) {
        RkJniHelper::getHelper()->endBattle(battleName);
        if (icon) icon->loadTexture("image/icon/win_2.png");
        showBattleAwards();
        RkUtility::playEffect("battle_victory", false);
    } else {
        if (icon) icon->loadTexture("image/icon/fail_2.png");
        RkJniHelper::getHelper()->failedBattle(battleName);
        RkUtility::playEffect("battle_lose", false);
    }
    showBattleLists();
}

void RkViewBattleResult::onClickUIEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button", false);
    // Before the reply arrives, opening is false and the button already works. victory is false
    // then as well, so leaving early grants nothing.
    if (opening.get()) return;
    exitBattle();
}

void RkViewBattleResult::exitBattle() {
    RkBattleWorld* world = RkBattleWorld::getCurrWorld();
    // Fetched before the world's exitBattle(), because the grants below still need the row.
    RkBattleItem* row = world ? world->getBattleItem() : nullptr;
    if (world) world->exitBattle();
    // Both flags are needed: victory is the local verdict, _accepted the server's.
    if (row && victory.get() && _accepted) {
        RkUserData* user = RkUserData::getRkUserData();
        // A PVP map belongs to no battle group.
        if (!user->isPVP.get())
            user->addBattleStar(row->groupName.get().text, row->name.getString(),
                                victoryStars(row));
        RkAwardItem::awardAll(row->award);
    }
    RkViewBattlePause::returnHome();
}
