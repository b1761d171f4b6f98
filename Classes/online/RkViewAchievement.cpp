/*
 * Shows one of three achievement lists and claims the award of the achievement on display. Loading
 * a list sorts it, builds its rows and sends the first row a tap, and a tapped row's achievement
 * becomes _shown. A claim is sent to the server with the id of _shown; only a successful reply
 * with that same id hands out the awards, marks the achievement claimed and reloads the list.
 * Subscriptions to the user data are taken once the layout has loaded and are dropped by cleanup()
 * or the destructor.
 */
#include "Classes/online/RkViewAchievement.h"

#include <algorithm>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkMainUIOpeners.h"
#include "Classes/base/RkMainUIWoodenBox.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkConsumeItem.h"
#include "Classes/data/RkUserAchievement.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/framework/RkQuickShop.h"
#include "Classes/online/RkWidgetAchievementItem.h"
#include "Classes/online/RkWidgetAchievementLevelBox.h"
#include "engine/Actions.h"
#include "engine/ClippingGroup.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"

namespace {
constexpr float kSweepAlphaThreshold = 0.05f;
// Time for one crossing; there and back takes 4 seconds.
constexpr float kSweepSeconds = 2.f;
constexpr int kSweepZ = 2;

// Gives a reference into the user data, not a copy, so sorting the result reorders the player's
// own list. The battle list is returned after the switch, so that a value outside the enum also
// ends in a valid list.
RkVectorDataTemplate<RkUserAchievement>& listOf(RkAchievementType kind) {
    RkUserData* user = RkUserData::getRkUserData();
    switch (kind) {
        case RkAchievementBase:
            return user->base_achievement;
        case RkAchievementHero:
            return user->hero_achievement;
        case RkAchievementBattle:
            break;
    }
    return user->battle_achievement;
}

// The achievement that a row's event carries, or null when the event is of another type; callers
// test for null.
RkUserAchievement* achievementOf(engine::Ref* event) {
    auto* carried = dynamic_cast<RkAutoDataEvent<RkUserAchievement*>*>(event);
    return carried ? carried->getValue() : nullptr;
}

// The text with its first "%s" replaced; the text table's texts are never
// used as format strings.
std::string fillIn(const std::string& text, const std::string& value) {
    // "Need %s first" with "Wood" becomes "Need Wood first"; the 2 skips the two characters of
    // "%s". A text without the mark is returned unchanged.
    const size_t at = text.find("%s");
    if (at == std::string::npos) return text;
    return text.substr(0, at) + value + text.substr(at + 2);
}
}  // namespace

RkViewAchievement* RkViewAchievement::create() {
    return engine::createWithInit<RkViewAchievement>();
}

void RkViewAchievement::registerWithHome() {
    RkMainUIOpeners::setViewCreator(
        RkMainUIViewKind::Hostory, [](bool) -> RkViewBase* { return RkViewAchievement::create(); });
}

RkViewAchievement::RkViewAchievement() {
    setJsonName("LayerViewAchievement.csb");
    setUIName("Achievement");
    _reply.subscribe(this, &RkViewAchievement::onNetCallEvent, "achievement view");
}

RkViewAchievement::~RkViewAchievement() {
    dropSubscriptions();
}

void RkViewAchievement::cleanup() {
    dropSubscriptions();
    _reply.drop();
    RkViewBase::cleanup();
}

// Can run twice, from cleanup() and then from the destructor: the pointers are null after the
// first run, so nothing is removed again. When there is no user data left, only the pointers are
// cleared.
void RkViewAchievement::dropSubscriptions() {
    RkUserData* user = RkUserData::peekRkUserData();
    if (user) {
        if (_battleSubscription) user->battleAchieStateChangeEvent.removeEvent(_battleSubscription);
        if (_baseSubscription) user->baseAchieStateChangeEvent.removeEvent(_baseSubscription);
        if (_heroSubscription) user->heroAchieStateChangeEvent.removeEvent(_heroSubscription);
    }
    _battleSubscription = _baseSubscription = _heroSubscription = nullptr;
}

// The base class handles the layout first, because the steps after it look up widgets by name. The
// list and marks are filled last, when the buttons and subscriptions are in place.
void RkViewAchievement::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkViewBase::onAfterLoadJsonWithUI(root);
    bindEvent();
    RkUserData* user = RkUserData::getRkUserData();
    _battleSubscription = user->battleAchieStateChangeEvent.addEvent(
        this, &RkViewAchievement::onBattleAchieStateChangeEvent);
    _baseSubscription = user->baseAchieStateChangeEvent.addEvent(
        this, &RkViewAchievement::onBaseAchieStateChangeEvent);
    _heroSubscription = user->heroAchieStateChangeEvent.addEvent(
        this, &RkViewAchievement::onHeroAchieStateChangeEvent);
    loadAchievement(_kind);
    refreshMarks();
}

void RkViewAchievement::bindEvent() {
    using engine::ui::TouchEventType;
    bindButton("btnBattleAchie",
               [this](engine::Ref* s, TouchEventType t) { onClickBattleAchieEvent(s, t); });
    bindButton("btnBaseAchie",
               [this](engine::Ref* s, TouchEventType t) { onClickBaseAchieEvent(s, t); });
    bindButton("btnHeroAchie",
               [this](engine::Ref* s, TouchEventType t) { onClickHeroAchieEvent(s, t); });
    // Marks the battle tab as current, to agree with the initial value of _kind.
    setCurrButton(dynamic_cast<engine::ui::Button*>(findInChildByName("btnBattleAchie")));
}

void RkViewAchievement::onClickBattleAchieEvent(engine::Ref*, engine::ui::TouchEventType type) {
    onClickTab("btnBattleAchie", RkAchievementBattle, type);
}
void RkViewAchievement::onClickBaseAchieEvent(engine::Ref*, engine::ui::TouchEventType type) {
    onClickTab("btnBaseAchie", RkAchievementBase, type);
}
void RkViewAchievement::onClickHeroAchieEvent(engine::Ref*, engine::ui::TouchEventType type) {
    onClickTab("btnHeroAchie", RkAchievementHero, type);
}

// Shared by the three tabs. It acts only when the touch ends and no dialog is open; a tap on the
// tab already shown marks its button again but reloads nothing. _kind has to change before
// navPage(), because onNavOpenView() takes the list to load from it.
void RkViewAchievement::onClickTab(const char* name, RkAchievementType kind,
                                   engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    if (dialogOpen.get()) return;
    setCurrButton(dynamic_cast<engine::ui::Button*>(findInChildByName(name)));
    if (kind == _kind) return;
    _kind = kind;
    navPage(static_cast<RkViewBaseType>(kViewType), true);
}

void RkViewAchievement::onNavOpenView() {
    loadAchievement(_kind);
    RkViewBase::onNavOpenView();
}

// The three state events refresh only the marks on the tabs; the rows stay as they are until the
// next loadAchievement().
void RkViewAchievement::onBattleAchieStateChangeEvent(engine::Ref*) {
    refreshMarks();
}
void RkViewAchievement::onBaseAchieStateChangeEvent(engine::Ref*) {
    refreshMarks();
}
void RkViewAchievement::onHeroAchieStateChangeEvent(engine::Ref*) {
    refreshMarks();
}

// Shows a tab's mark while its list has something to claim. A mark that the layout lacks is
// skipped.
void RkViewAchievement::refreshMarks() {
    RkUserData* user = RkUserData::getRkUserData();
    const std::pair<const char*, bool> marks[] = {
        {"imgBattleAchieNewInfoMark", user->isHaveCanGetBattleAchie()},
        {"imgBaseAchieNewInfoMark", user->isHaveCanGetBaseAchie()},
        {"imgHeroAchieNewInfoMark", user->isHaveCanGetHeroAchie()}};
    for (const auto& mark : marks) {
        if (engine::Node* node = findInChildByName(mark.first)) node->setVisible(mark.second);
    }
}

// Rebuilds the list from scratch. The rows are sorted in place before they are read, so the
// widgets follow the new order. With an empty list no row is tapped, and _shown keeps its earlier
// value.
void RkViewAchievement::loadAchievement(RkAchievementType kind) {
    RkVectorDataTemplate<RkUserAchievement>& achievements = listOf(kind);
    achievements.sortRows(&RkUserAchievement::cmpStateAsc);
    auto* list = findWidget<engine::ui::ListView>("lstAchievement");
    if (!list) return;
    list->removeAllItems();
    RkWidgetAchievementItem* first = nullptr;
    for (RkUserAchievement* achievement : achievements.getRows()) {
        RkWidgetAchievementItem* row = RkWidgetAchievementItem::create();
        if (!row) continue;
        row->achievement.set(achievement);
        row->loadJsonWithUI();
        row->clickEvent.addEvent(this, &RkViewAchievement::onClickAchieItemEvent);
        row->getEvent.addEvent(this, &RkViewAchievement::onClickGetAwardEvent);
        // An achievement named "kill10" gets the row name "widgetAchie_kill10".
        row->setName(
            RkString::FormatString("%s_%s", "widgetAchie", achievement->name.getCString()));
        list->pushBackCustomItem(row);
        if (!first) first = row;
    }
    // Sends the first row the end of a touch, as if the player had tapped it, so that its
    // achievement is put on display through the row's own click handling.
    if (first) first->onClickEvent(first, engine::ui::TouchEventType::Ended);
}

void RkViewAchievement::onClickAchieItemEvent(engine::Ref* event) {
    if (dialogOpen.get()) return;
    if (RkUserAchievement* achievement = achievementOf(event)) showAchieInfo(achievement);
}

// _shown is set before showSweep(), which compares it with _sweepFor to decide whether the light
// can be kept. The pointer is borrowed from the user data.
void RkViewAchievement::showAchieInfo(RkUserAchievement* achievement) {
    _shown = achievement;
    if (auto* icon = findWidget<engine::ui::ImageView>("imgBigIcon"))
        icon->loadTexture(achievement->icon.getString());
    RkWidgetAchievementLevelBox::reload(findInChildByName("nodeLeftLvbox"),
                                        achievement->level.get());
    showSweep(achievement->canGetAward());
}

// Hides the light when nothing can be claimed, shows the existing one again when it was made for
// this achievement, and otherwise builds a new one.
void RkViewAchievement::showSweep(bool claimable) {
    auto* icon = dynamic_cast<engine::ui::ImageView*>(findInChildByName("imgBigIcon"));
    if (!icon) return;
    engine::Node* sweep = icon->childByTag(kSweepTag);
    // The stencil is the shown icon's outline: made again for another
    // achievement rather than kept from the first one.
    if (sweep && claimable && _sweepFor != _shown) {
        icon->removeChildByTag(kSweepTag);
        // With sweep null the code below falls through to building a new one.
        sweep = nullptr;
    }
    if (!claimable) {
        // Hidden rather than removed, so that it can be shown again if the same achievement
        // becomes claimable.
        if (sweep) sweep->setVisible(false);
        return;
    }
    if (sweep) {
        sweep->setVisible(true);
        return;
    }
    const engine::Size size = icon->contentSize();
    engine::Sprite* stencil = engine::Sprite::create(icon->texturePath());
    engine::ClippingGroup* clip = engine::ClippingGroup::create(stencil);
    engine::Sprite* light = engine::Sprite::create("image/border/light.png");
    if (!clip || !light) return;
    // Stretches the stencil to the icon's size on screen, which may differ from that of its
    // texture.
    if (stencil) stencil->setContentSize(size);
    clip->setAlphaThreshold(kSweepAlphaThreshold);
    clip->setPosition(size.width / 2, size.height / 2);
    // The clip's origin is the icon's centre, so for an icon 100 wide the light travels from -100
    // to 100 and back, starting and ending a full width from the centre.
    light->setPosition(-size.width, 0);
    clip->addChild(light, kSweepZ);
    light->runAction(engine::ForeverAction::create(engine::SequenceAction::create(
        {engine::MoveAction::to(kSweepSeconds, engine::Vec2(size.width, 0)),
         engine::MoveAction::to(kSweepSeconds, engine::Vec2(-size.width, 0))})));
    icon->addChild(clip, 0, kSweepTag);
    // Remembered only after the light is attached; an early return above leaves the old value.
    _sweepFor = _shown;
}

void RkViewAchievement::onClickGetAwardEvent(engine::Ref* event) {
    if (dialogOpen.get()) return;
    if (RkUserAchievement* achievement = achievementOf(event)) getAchieAward(achievement);
}

// State 1 means already claimed and ends with a notice. Otherwise the requests are checked here
// before anything is sent, and missing receives the kinds that fall short.
void RkViewAchievement::getAchieAward(RkUserAchievement* achievement) {
    if (achievement->state.get() == 1) {
        RkScreenReply::showNotice("AWARD_GET_BEEN", true);
        return;
    }
    std::vector<int> missing;
    if (RkConsumeItem::canConsumeAll(achievement->requests, missing, 1.0f)) {
        if (_shown) netGetAchieAward(_shown->id.get());
        return;
    }
    RkQuickShop::show(missing);
    // missing.front() below needs at least one element.
    if (missing.empty()) return;
    RkConfigData* texts = RkConfigData::getRkConfigData();
    // Names only the first missing kind. The text is already filled in, so it is passed with false
    // rather than as a text-table key.
    RkScreenReply::showNotice(fillIn(texts->getString("GET_AWARD_CONDITION_LACK"),
                                     texts->getGameObjectTypeString(missing.front())),
                              false);
}

// Sends the achievement's id as "bagId", the field by which onNetCallEvent() later matches the
// reply.
void RkViewAchievement::netGetAchieAward(int id) {
    RkJsonData json;
    json.add("bagId", id);
    RkNetWorkScene::sendGameMessageAndWait(json, kClaimType);
}

// Replies of other types, and those that arrive with nothing on display, are ignored. A success
// must carry the id of _shown, because the handler it leads to credits _shown; a missing or
// non-int "bagId" counts as no match.
void RkViewAchievement::onNetCallEvent(engine::Ref* event) {
    rapidjson::Document value;
    if (!RkScreenReply::readReply(event, kClaimType, value) || !_shown) return;
    auto bagId = value.FindMember("bagId");
    const bool forShown = bagId != value.MemberEnd() && bagId->value.IsInt() &&
                          bagId->value.GetInt() == _shown->id.get();
    if (RkNetWorkScene::getReplyCode(value) == 1) {
        if (forShown) onNetCallGetAchieAwardEvent(value);
        return;
    }
    // A refusal says why, instead of leaving the player with no answer.
    RkScreenReply::showNotice(RkNetWorkScene::getReplyText(value, "msg"), false);
}

void RkViewAchievement::onNetCallGetAchieAwardEvent(const rapidjson::Value& /*value*/) {
    // Keeps the claimed achievement in a local, since the reload below can put another one into
    // _shown.
    RkUserAchievement* claimed = _shown;
    RkJniHelper::getHelper()->GameEvent(
        "gift_achievement", RkString::FormatString("name:%s", claimed->name.getCString()));
    RkAwardItem::awardAll(claimed->awards);
    RkMainUIWoodenBox::play();
    // Set before the reload, so that the sort by state already sees the achievement as claimed.
    claimed->state.set(1);
    loadAchievement(_kind);
    RkScreenReply::showNotice("GET_AWARD_SUCCESS", true);
}
