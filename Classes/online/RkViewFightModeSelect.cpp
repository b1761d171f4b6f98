/*
 * Fills the page's list from a table of three cards and turns a tap on one into a mode number, a
 * closing clip and then a child view. startMode stores the number in chosenMode, onCloseNav plays
 * the clip, and onCloseNavEnd reads the number back to pick the child. _closingForMode covers the
 * clip and childView the time after it, so that a second start is refused throughout. Apart from
 * this, loading sends one legion post request, whose reply can do no more than set legionPost or
 * show a notice.
 */
#include "Classes/online/RkViewFightModeSelect.h"

#include "Classes/Utility/RkJsonData.h"
#include "Classes/base/RkMainUIOpeners.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkBattleHttpData.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/online/RkChildView.h"
#include "Classes/online/RkViewLeagueSelect.h"
#include "Classes/online/RkWidgetFightModeSelectItem.h"
#include "engine/Log.h"
#include "engine/Timeline.h"
#include "engine/ui/ListView.h"

namespace {

// One row of the card list. The handler is a member pointer, so loadModes can bind every card in
// one loop without asking which mode it is.
struct ModeCard {
    const char* name;
    const char* nameKey;
    const char* descKey;
    const char* pictureKey;
    const char* buttonIcon;
    void (RkViewFightModeSelect::*handler)(engine::Ref*);
};

// The order here is the order on screen. A new row also needs a mode number that onCloseNavEnd
// handles; otherwise the page plays its closing and no child opens.
const ModeCard kCards[] = {
    {"battle", "BATTLE_MODE_NAME", "BATTLE_MODE_DESC", "BATTLE_MODE_MAP_SRC",
     "image/icon/icon_right_sj.png", &RkViewFightModeSelect::onClickStartBattleEvent},
    {"season", "SEASON_MODE_NAME", "SEASON_MODE_DESC", "SEASON_MODE_MAP_SRC",
     "image/icon/icon_ls_mode.png", &RkViewFightModeSelect::onClickStartSeasonEvent},
    {"teach", "TEACH_MODE_NAME", "TEACH_MODE_DESC", "TEACH_MODE_MAP_SRC",
     "image/icon/icon_teach_mode.png", &RkViewFightModeSelect::onClickStartTeachEvent},
};

}  // namespace

RkViewFightModeSelect* RkViewFightModeSelect::create() {
    return engine::createWithInit<RkViewFightModeSelect>();
}

void RkViewFightModeSelect::registerWithHome() {
    RkMainUIOpeners::setViewCreator(RkMainUIViewKind::FightMode, [](bool) -> RkViewBase* {
        return RkViewFightModeSelect::create();
    });
    RkMainUIOpeners::setFightModeStarter([](RkViewBase* page, RkFightModeStart start) {
        // The cast gives null for a null page as well as for a page of another class, so both end
        // in the log line.
        auto* view = dynamic_cast<RkViewFightModeSelect*>(page);
        if (!view) {
            engine::log("fight mode: the page to start a mode on is not the fight-mode page");
            return;
        }
        // The handlers ignore their argument, so null will do. Going through them keeps the checks
        // in startMode in force here too.
        switch (start) {
            case RkFightModeStart::Battle:
                view->onClickStartBattleEvent(nullptr);
                break;
            case RkFightModeStart::Season:
                view->onClickStartSeasonEvent(nullptr);
                break;
            case RkFightModeStart::Teach:
                view->onClickStartTeachEvent(nullptr);
                break;
        }
    });
}

RkViewFightModeSelect::RkViewFightModeSelect() {
    setJsonName("LayerViewFightModeSelect.csb");
    setUIName("ViewFightModeSelect");
    _reply.subscribe(this, &RkViewFightModeSelect::onNetCallEvent, "fight-mode page");
}

void RkViewFightModeSelect::cleanup() {
    // The subscription made in the constructor points at this page, so it ends before the base
    // class tears the page down.
    _reply.drop();
    RkViewBase::cleanup();
}

void RkViewFightModeSelect::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkViewBase::onAfterLoadJsonWithUI(root);
    loadModes();
    netGetLegionPost(RkBattleHttpData::getHttpData()->getUserId());
}

void RkViewFightModeSelect::loadModes() {
    auto* list = findWidget<engine::ui::ListView>("lstMap");
    if (!list) return;
    // Emptying the list first keeps a repeated load from doubling the cards.
    list->removeAllItems();
    for (const ModeCard& card : kCards) {
        RkWidgetFightModeSelectItem* item = RkWidgetFightModeSelectItem::create();
        if (!item) continue;
        item->loadJsonWithUI();
        item->setName(card.name);
        item->setMode(card.nameKey, card.descKey, card.pictureKey, card.buttonIcon);
        item->clickEvent.addEvent(this, card.handler);
        list->pushBackCustomItem(item);
    }
}

// ---- modes ----

void RkViewFightModeSelect::onClickStartBattleEvent(engine::Ref* /*event*/) {
    startMode(kModeBattle);
}

void RkViewFightModeSelect::onClickStartSeasonEvent(engine::Ref* /*event*/) {
    startMode(kModeSeason);
}

void RkViewFightModeSelect::onClickStartTeachEvent(engine::Ref* /*event*/) {
    startMode(kModeTeach);
}

void RkViewFightModeSelect::startMode(int mode) {
    // One mode at a time: a second tap during the closing clip, or over an
    // open child, would stack a second child.
    if (_closingForMode || childView.get()) return;
    // Stored before the clip starts, because the number is not passed on: onCloseNavEnd knows the
    // choice only from here.
    chosenMode.set(mode);
    onCloseNav();
}

void RkViewFightModeSelect::onCloseNav() {
    // Set before the clip is played, because the end callback clears it. In the other order, a
    // callback run at once would leave it set and block later taps.
    _closingForMode = true;
    engine::Timeline::playOnceThen(getTimeline(), getActionName(1), [this] { onCloseNavEnd(); });
}

void RkViewFightModeSelect::onCloseNavEnd() {
    // The callback is meant for this one clip; left in place, it could fire again at the end of a
    // later one.
    if (engine::Timeline* timeline = getTimeline()) timeline->clearLastFrameCallback();
    _closingForMode = false;
    RkUserData* user = RkUserData::getRkUserData();
    switch (chosenMode.get()) {
        case kModeBattle:
        case kModeTeach: {
            // Mode numbers and battle kinds differ: mode 1 gives kind 1, but mode 3 gives kind 2.
            const int kind = chosenMode.get() == kModeBattle ? 1 : 2;
            user->battleMode.set(kind);
            // The league view sets this flag to true on the same user record, so it has to be put
            // back for these modes.
            user->isPVP.set(false);
            openChild(RkMainUIOpeners::createBattleChoice(kind, 0), kBattleChoiceViewType);
            break;
        }
        case kModeSeason:
            openChild(RkViewLeagueSelect::create(), kLeagueViewType);
            break;
        default:
            break;
    }
}

void RkViewFightModeSelect::openChild(RkViewBase* child, RkViewBaseType type) {
    RkChildView::open(this, child, type, &RkViewFightModeSelect::onChildViewCloseEndEvent,
                      childView);
}

void RkViewFightModeSelect::onChildViewCloseEndEvent(engine::Ref* /*event*/) {
    RkChildView::closed(this, childView);
}

bool RkViewFightModeSelect::onCloseView() {
    if (RkChildView::closeOpen(childView)) return false;
    _closingForMode = false;
    return RkViewBase::onCloseView();
}

// ---- legion post ----

void RkViewFightModeSelect::netGetLegionPost(const std::string& userId) {
    RkJsonData json;
    json.add("user_id", userId);
    // Asked in passing: the page does not wait for it.
    RkNetWorkScene::sendGameMessage(json, kLegionPostType);
}

void RkViewFightModeSelect::onNetCallEvent(engine::Ref* event) {
    const rapidjson::Document* reply = RkNetWorkScene::getReply(event);
    // The subscription names no reply type, so replies meant for others are dropped here without a
    // log line.
    if (!reply || RkNetWorkScene::getReplyType(*reply) != kLegionPostType) return;
    rapidjson::Document value;
    if (!RkNetWorkScene::getReplyValue(*reply, value)) {
        engine::log("fight mode: the legion post reply has no readable value");
        return;
    }
    if (RkNetWorkScene::getReplyCode(value) != 1) {
        RkScreenReply::showNotice(RkNetWorkScene::getReplyText(value, "msg"), false);
        return;
    }
    onNetCallGetLegionPostEvent(value);
}

void RkViewFightModeSelect::onNetCallGetLegionPostEvent(const rapidjson::Value& value) {
    auto position = value.FindMember("position");
    // IsInt has to come before GetInt, which must not be called on another type. A position of 2
    // sets the flag; 0, a missing field or a text leaves it as it was.
    if (position != value.MemberEnd() && position->value.IsInt() && position->value.GetInt() > 0)
        legionPost.set(true);
}
