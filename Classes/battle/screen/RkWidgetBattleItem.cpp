/*
 * Fills one battle row from its RkBattleItem and the player's record, then reports taps on its
 * start button. The row is stored first; loading the layout then runs onAfterLoadJsonWithUI, which
 * shows the data and binds the button. The state of the row is worked out in showBattleInfo alone,
 * so a later change to the player's record or unlocks appears only when that method runs again.
 */
#include "Classes/battle/screen/RkWidgetBattleItem.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkBattleItem.h"
#include "Classes/data/RkUserBattle.h"
#include "Classes/data/RkUserData.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

RkWidgetBattleItem* RkWidgetBattleItem::create(RkBattleItem* row) {
    RkWidgetBattleItem* item = engine::createWithInit<RkWidgetBattleItem>();
    // Set before the caller loads the layout, because showBattleInfo reads it during loading and
    // returns at once on null.
    if (item) item->battle.set(row);
    return item;
}

RkWidgetBattleItem::RkWidgetBattleItem() {
    setJsonName("LayerWidgetBattleItem.csb");
}

void RkWidgetBattleItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    showBattleInfo();
    bindEvent();
}

void RkWidgetBattleItem::bindEvent() {
    bindButton("btnStart", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickStartEvent(sender, type);
    });
}

void RkWidgetBattleItem::showBattleInfo() {
    RkBattleItem* row = battle.get();
    if (!row) return;
    if (auto* name = findWidget<engine::ui::BitmapText>("bmFontName"))
        name->setString(row->title.getString());
    if (auto* kind = findWidget<engine::ui::BitmapText>("bmFontType"))
        kind->setString(row->battle_type_title.getString());
    const struct {
        const char* node;
        std::string value;
    } texts[] = {{"txtPeople", std::to_string(row->max_peoples.get())},
                 {"txtAmmos", std::to_string(row->ammos.get())},
                 {"txtOil", std::to_string(row->oil.get())},
                 {"txtDesc", row->desc.getString()}};
    for (const auto& text : texts) {
        if (auto* label = findWidget<engine::ui::Text>(text.node)) label->setString(text.value);
    }

    RkUserData* user = RkUserData::getRkUserData();
    // Exact names: a group or battle whose name merely begins with the
    // searched one is another battle.
    RkUserBattle* group = user->getUserBattle(row->groupName.get().text);
    RkUserBattleItem* record = group ? group->getBattleItem(row->name.getString()) : nullptr;
    const bool open = user->isUnlock(row->lock_id.get());
    engine::Node* plain = findInChildByName("img");
    engine::Node* lock = findInChildByName("img_lock");
    engine::Node* stars = findInChildByName("nodeStar");
    // One state holds at a time. A record wins over the lock, so a fought battle shows its stars
    // whatever isUnlock says; without a record the unlock picks between img and img_lock.
    if (plain) plain->setVisible(!record && open);
    if (lock) lock->setVisible(!record && !open);
    if (stars) {
        stars->setVisible(record != nullptr);
        // The star nodes are named 1 to 3 and looked up under nodeStar. A record of 2 stars gives
        // yellow, yellow, gray; without a record the loop ends at once.
        for (int i = 1; i <= 3 && record; ++i) {
            auto* star = dynamic_cast<engine::ui::ImageView*>(
                RkUILayout::findInChildByName(stars, std::to_string(i)));
            if (star)
                star->loadTexture(record->star.get() >= i ? "image/icon/yellow_star.png"
                                                          : "image/icon/gray_star.png");
        }
    }
    // Reads back the visibility set above, so it has to come after it.
    if (auto* start = findWidget<engine::ui::Button>("btnStart"))
        start->setTouchEnabled((plain && plain->isVisible()) || (stars && stars->isVisible()));
}

void RkWidgetBattleItem::onClickStartEvent(engine::Ref* /*sender*/,
                                           engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button", false);
    // The event is a local: handlers may use its address only while raiseEvent runs.
    RkAutoDataEvent<RkBattleItem*> event(battle.get());
    _startEvents.raiseEvent(&event);
}
