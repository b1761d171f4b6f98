/*
 * Shows one achievement as a list row and tells its listeners when the row or its claim button is
 * tapped. Loading fills the row from the achievement and subscribes to its state, so the button
 * follows later changes without a reload. The row claims nothing itself: it raises events that
 * carry the achievement, and the subscription must end before the row does.
 */
#include "Classes/online/RkWidgetAchievementItem.h"

#include <string>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkUserAchievement.h"
#include "Classes/online/RkWidgetAchievementLevelBox.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {
// Above every other row, so a neighbour's touch area never covers it.
constexpr float kGetButtonZ = 100000.f;
// About half of the full 255.
constexpr uint8_t kIconOpacity = 128;
}  // namespace

RkWidgetAchievementItem* RkWidgetAchievementItem::create() {
    return engine::createWithInit<RkWidgetAchievementItem>();
}

RkWidgetAchievementItem::RkWidgetAchievementItem() {
    setJsonName("LayerWidgetAchievementItem.csb");
}

RkWidgetAchievementItem::~RkWidgetAchievementItem() {
    dropStateSubscription();
}

void RkWidgetAchievementItem::cleanup() {
    dropStateSubscription();
    RkUILayout::cleanup();
}

// Unsubscribes from the achievement that was subscribed to, which may no longer be the one in the
// field. Both pointers are cleared, so cleanup() and the destructor can each call this.
void RkWidgetAchievementItem::dropStateSubscription() {
    if (_subscribed && _stateSubscription) _subscribed->state.removeEvent(_stateSubscription);
    _subscribed = nullptr;
    _stateSubscription = nullptr;
}

void RkWidgetAchievementItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    setListViewTouchListener([this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickEvent(sender, type);
    });
    showAchievement();
    bindEvent();
}

void RkWidgetAchievementItem::bindEvent() {
    engine::ui::Button* get = bindButton(
        "btnGet", [this](engine::Ref* s, engine::ui::TouchEventType t) { onClickGetEvent(s, t); });
    if (get) get->setGlobalZ(kGetButtonZ);
}

void RkWidgetAchievementItem::showAchievement() {
    RkUserAchievement* shown = achievement.get();
    // Done before the null test, so a row whose field was emptied doesn't keep listening to its
    // former achievement.
    dropStateSubscription();
    if (!shown) return;
    _subscribed = shown;
    _stateSubscription =
        shown->state.addEvent(this, &RkWidgetAchievementItem::onUserAchieStateChangeEvent);

    auto* icon = findWidget<engine::ui::ImageView>("imgIcon");
    if (icon) {
        icon->loadTexture(shown->icon.getString());
        // With cascading on, the icon's children are dimmed along with it; for state 1 it is
        // switched off again at the end of this method.
        icon->setCascadeOpacityEnabled(true);
        icon->setOpacity(kIconOpacity);
    }
    RkConfigData* texts = RkConfigData::getRkConfigData();
    // The name is the stem of two text keys: "A" would give "A_NAME" for the title and "A_DESC"
    // for the description.
    const std::string name = shown->name.getString();
    if (auto* title = findWidget<engine::ui::BitmapText>("bmFontName"))
        title->setString(texts->getString(name + "_NAME"));
    if (auto* desc = findWidget<engine::ui::Text>("txtDesc"))
        desc->setString(texts->getString(name + "_DESC"));
    RkWidgetAchievementLevelBox::reload(findInChildByName("nodeLvBox"), shown->level.get());

    const struct {
        int type;
        const char* node;
    } kAmounts[] = {{2, "txtAmmo"}, {13, "txtPeople"}, {1, "txtOil"}};
    // Awards of a type outside the table are not shown. Each match overwrites its label, so of two
    // awards of type 2 with 50 and 30 the label reads 30.
    for (RkAwardItem* award : shown->awards.getRows()) {
        for (const auto& amount : kAmounts) {
            if (award->type.get() != amount.type) continue;
            if (auto* text = findWidget<engine::ui::Text>(amount.node))
                text->setString(std::to_string(award->getAwardNum()));
        }
    }
    if (engine::Node* get = findInChildByName("btnGet")) get->setVisible(shown->canGetAward());
    if (shown->state.get() == 1 && icon) icon->setCascadeOpacityEnabled(false);
}

void RkWidgetAchievementItem::onUserAchieStateChangeEvent(engine::Ref* /*event*/) {
    RkUserAchievement* shown = achievement.get();
    engine::Node* get = findInChildByName("btnGet");
    if (!shown || !get) return;
    // State 0 shows the button and state 1 hides it; another value leaves it as it is.
    if (shown->state.get() == 0) get->setVisible(true);
    if (shown->state.get() == 1) get->setVisible(false);
}

void RkWidgetAchievementItem::onClickEvent(engine::Ref* /*sender*/,
                                           engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    // The event lives on the stack for the length of the call, so a listener must take the
    // achievement out of it and not keep the event.
    RkAutoDataEvent<RkUserAchievement*> event(achievement.get());
    clickEvent.raiseEvent(&event);
}

void RkWidgetAchievementItem::onClickGetEvent(engine::Ref* sender,
                                              engine::ui::TouchEventType type) {
    // Tested here as well as in onClickEvent(), since otherwise the other touch phases would raise
    // getEvent too.
    if (type != engine::ui::TouchEventType::Ended) return;
    // The row's achievement is shown before it is claimed.
    onClickEvent(sender, type);
    RkAutoDataEvent<RkUserAchievement*> event(achievement.get());
    getEvent.raiseEvent(&event);
}
