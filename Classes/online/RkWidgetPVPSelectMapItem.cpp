/*
 * Shows one of the player's own maps with a record supplied by the caller, and reports a finished
 * touch on "btnStart". Set map, winCount and lossCount before loading, because updateUIData copies
 * them into the layout once at that point; later changes need another call. initNodes has to run
 * before updateUIData, which reaches the title and picture through the stored pointers.
 */
#include "Classes/online/RkWidgetPVPSelectMapItem.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkAssetName.h"
#include "Classes/data/RkPvpBattleData.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {
const char kDefaultMap[] = "image/map_small/map_01.png";
}  // namespace

RkWidgetPVPSelectMapItem* RkWidgetPVPSelectMapItem::create() {
    return engine::createWithInit<RkWidgetPVPSelectMapItem>();
}

RkWidgetPVPSelectMapItem::RkWidgetPVPSelectMapItem() {
    setJsonName("LayerWidgetPVPSelectMapItem.csb");
}

void RkWidgetPVPSelectMapItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    initNodes();
    updateUIData();
    bindEvent();
}

// A node missing from the layout is stored as null, which is why updateUIData tests each pointer
// before using it. The pointers are plain and do not keep the nodes alive.
void RkWidgetPVPSelectMapItem::initNodes() {
    bmFontName.set(findWidget<engine::ui::BitmapText>("bmFontName"));
    imgMap.set(findWidget<engine::ui::ImageView>("imgMap"));
    txtDesc.set(findWidget<engine::ui::Text>("txtDesc"));
    imgBtnIcon.set(findWidget<engine::ui::ImageView>("imgBtnIcon"));
    bmFontBtnText.set(findWidget<engine::ui::BitmapText>("bmFontBtnText"));
}

void RkWidgetPVPSelectMapItem::updateUIData() {
    RkPVPBattleItem* row = map.get();
    // Without a map the counts are not written either, and the card keeps the layout's own
    // content.
    if (!row) return;
    if (bmFontName.get()) {
        // A title "Canyon" with the battle kind "Siege" is shown as "Canyon(Siege)".
        bmFontName.get()->setString(RkString::FormatString(
            "%s(%s)", row->title.getString().c_str(), row->battle_type_title.getString().c_str()));
    }
    if (imgMap.get()) {
        // An img of "map_07" asks for "image/map_small/map_07.png", with kDefaultMap as the
        // fallback.
        imgMap.get()->loadTexture(RkAssetName::imageOr(
            RkString::FormatString("image/map_small/%s.png", row->img.getString().c_str()),
            kDefaultMap));
    }
    // Both counts share one loop: 3 wins and 1 loss write "3" and "1", and a missing text node
    // skips just its own count.
    for (const auto& [name, count] :
         {std::pair<const char*, int>{"txtWinCount", winCount.get()},
          std::pair<const char*, int>{"txtFailCount", lossCount.get()}}) {
        if (auto* text = findWidget<engine::ui::Text>(name))
            text->setString(RkString::FormatString("%d", count));
    }
}

void RkWidgetPVPSelectMapItem::bindEvent() {
    bindButton("btnStart", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickStartEvent(sender, type);
    });
}

void RkWidgetPVPSelectMapItem::onClickStartEvent(engine::Ref* /*sender*/,
                                                 engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    // Carries the card, so the handler can read the chosen map from it; the event itself ends with
    // this call.
    RkAutoDataEvent<RkWidgetPVPSelectMapItem*> event(this);
    clickEvent.raiseEvent(&event);
}
