/*
 * Draws one calendar day from its record and carries a tap through to the signed state. Loading
 * swaps in the real button, then showSignIn picks the look and the tap action from the record's
 * state. A tap sends the request with the row's date, and the reply is matched to the row by that
 * same date text. A good reply changes the user's data and the record, then showSignIn runs again
 * to redraw the row.
 */
#include "Classes/online/RkWidgetSignInItem.h"

#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkUserClock.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSignIn.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/framework/RkWidgetButton.h"
#include "Classes/online/RkWidgetSignInAwardItem.h"
#include "engine/Log.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {
const char kButtonImage[] = "image/button/btn_green.png";

// The row's day from the calendar date of "sign_in_date", so a
// daylight-saving change never gives two rows the same date.
std::string dayText(const RkUserSignIn& record) {
    RkUserClock::Date start;
    RkUserData* user = RkUserData::peekRkUserData();
    if (!user || !RkUserClock::parseDate(user->sign_in_date.getString(), start)) return "";
    const RkUserClock::Date day = RkUserClock::addDays(start, record.date.get());
    return RkString::FormatString("%d-%02d-%02d", day.year, day.month, day.day);
}
}  // namespace

RkWidgetSignInItem* RkWidgetSignInItem::create() {
    return engine::createWithInit<RkWidgetSignInItem>();
}

RkWidgetSignInItem::RkWidgetSignInItem() {
    setJsonName("LayerWidgetSignInItem.csb");
    _reply.subscribe(this, &RkWidgetSignInItem::onNetCallEvent, "sign-in row");
}

// The reply subscription made in the constructor ends here, before the base class cleans up.
void RkWidgetSignInItem::cleanup() {
    _reply.drop();
    RkUILayout::cleanup();
}

void RkWidgetSignInItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    // The button must exist before showSignIn, which sets its visibility and label.
    bindEvent();
    if (record.get()) showSignIn();
}

// Puts an RkWidgetButton where the layout's plain button stood, taking over its place, anchor and
// name. If the layout has no "btnSignIn", _signButton stays null and showSignIn skips it.
void RkWidgetSignInItem::bindEvent() {
    auto* placeholder = findWidget<engine::ui::Button>("btnSignIn");
    if (!placeholder) return;
    auto* title = findWidget<engine::ui::BitmapText>("bmFontSignIn");
    _signButton = RkWidgetButton::create(title ? title->getString() : std::string(), kButtonImage,
                                         kButtonImage, kButtonImage);
    if (!_signButton) return;
    _signButton->loadJsonWithUI();
    _signButton->setAnchorPoint(placeholder->anchorPoint());
    _signButton->setPosition(placeholder->position());
    _signButton->setName("btnSignIn");
    _signButton->getClickEventSource().addEvent(this,
                                                &RkWidgetSignInItem::onClickSignInButtonEvent);
    // The parent is read before the removal, since a removed placeholder no longer has one to
    // give.
    engine::Node* parent = placeholder->parent();
    placeholder->removeFromParent(true);
    parent->addChild(_signButton);
}

// Can run repeatedly: at loading and again after a good reply. It also sets _action and _dateText,
// which the click and reply handlers depend on.
void RkWidgetSignInItem::showSignIn() {
    RkUserSignIn* day = record.get();
    if (!day) return;
    _dateText = dayText(*day);
    if (auto* date = findWidget<engine::ui::Text>("txtDate")) date->setString(_dateText);

    struct Look {
        bool button;
        const char* key;
        int action;
    };
    // Indexed by getCanSignInState, 0 to 3. A row with a button shows its text on the button; a
    // row without one shows it in "bmFontSignIned".
    static const Look kLooks[] = {{true, "SIGNIN", kActionSignToday},
                                  {true, "SIGNED_SUPPLEMENT", kActionMakeUp},
                                  {false, "NOT_DATE", kActionNone},
                                  {false, "BEEN_SIGNIN_TITLE", kActionNone}};
    const int state = day->getCanSignInState();
    // A state outside the table, such as -1 or 7, falls back to row 2: no button and no action.
    const Look& look = kLooks[state >= 0 && state <= 3 ? state : 2];
    const std::string text = RkConfigData::getRkConfigData()->getString(look.key);
    _action = look.action;
    if (_signButton) {
        _signButton->setVisible(look.button);
        if (look.button && _signButton->getLabel()) _signButton->getLabel()->setString(text);
    }
    if (auto* stateText = findWidget<engine::ui::BitmapText>("bmFontSignIned")) {
        stateText->setVisible(!look.button);
        if (!look.button) stateText->setString(text);
    }

    auto* awards = findWidget<engine::ui::ListView>("lstAward");
    if (!awards) return;
    // Cleared first, or the redraw after signing would list the awards twice.
    awards->removeAllItems();
    for (RkAwardItem* award : day->awards.getRows()) {
        RkWidgetSignInAwardItem* item = RkWidgetSignInAwardItem::create();
        if (!item) continue;
        // The award goes in before loading, because the item reads it only while loading.
        item->award.set(award);
        item->loadJsonWithUI();
        awards->pushBackCustomItem(item);
    }
}

// The first argument of netSignIn tells the two requests apart: 1 signs today, 0 makes up a missed
// day.
void RkWidgetSignInItem::onClickSignInButtonEvent(engine::Ref* /*event*/) {
    RkUserSignIn* day = record.get();
    if (!day) return;
    if (_action == kActionSignToday) {
        netSignIn(1, day->id.get(), _dateText);
    } else if (_action == kActionMakeUp) {
        RkUserData* user = RkUserData::getRkUserData();
        // A make-up day costs diamonds, so too few stops the request here with a notice. With a
        // cost of 10, 9 diamonds are refused and 10 are enough.
        if (user->diamond.get() < user->recover_signin_diamond.get()) {
            RkScreenReply::showNotice("USER_MONEY_LACK", true);
            return;
        }
        netSignIn(0, day->id.get(), _dateText);
    }
}

void RkWidgetSignInItem::netSignIn(int name, int id, const std::string& date) {
    RkJsonData json;
    json.add("name", name);
    json.add("time", date);
    json.add("id", id);
    RkNetWorkScene::sendGameMessageAndWait(json, kSignInType);
}

// Filters in three steps: the message type, the reply code, where 1 means success, and the date,
// so that of several rows only the one for that day applies the reply.
void RkWidgetSignInItem::onNetCallEvent(engine::Ref* event) {
    rapidjson::Document value;
    if (!RkScreenReply::readReply(event, kSignInType, value)) return;
    if (RkNetWorkScene::getReplyCode(value) != 1) {
        RkScreenReply::showNotice(RkNetWorkScene::getReplyText(value, "msg"), false);
        return;
    }
    if (!_dateText.empty() && RkNetWorkScene::getReplyText(value, "time") == _dateText)
        onNetCallSignInEvent(value);
}

void RkWidgetSignInItem::onNetCallSignInEvent(const rapidjson::Value& value) {
    RkUserSignIn* day = record.get();
    if (!day) return;
    auto money = value.FindMember("money");
    // The reply carries the new balance, not a difference, so it replaces the local one. It is set
    // before the awards are granted; set afterwards, it would overwrite any change they made to
    // diamond.
    if (money != value.MemberEnd() && money->value.IsInt()) {
        RkUserData::getRkUserData()->diamond.set(money->value.GetInt());
    } else {
        engine::log("sign-in: reply without a money balance; money unchanged");
    }
    RkAwardItem::awardAll(day->awards);
    day->state.set(1);
    RkJniHelper::getHelper()->GameEvent("gift_sign", "sign:1");
    // Last, so that the row is redrawn from the changed record.
    showSignIn();
}
