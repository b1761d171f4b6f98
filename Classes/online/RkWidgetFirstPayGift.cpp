/*
 * Fills the first-payment gift with icon and amount cells and decides whether the button or the
 * mark is visible. Loading, tapping, claiming and the reply are left to RkWidgetGiftItem, which
 * calls showGift after the load and again after a granted claim. Unlike the base version, this one
 * also runs to its end without a gift.
 */
#include "Classes/online/RkWidgetFirstPayGift.h"

#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserGift.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TrueTypeLabel.h"

namespace {
constexpr float kIconSize = 24.f;
constexpr float kAmountWidth = 60.f;
constexpr float kAmountFontSize = 18.f;
}  // namespace

RkWidgetFirstPayGift* RkWidgetFirstPayGift::create() {
    return engine::createWithInit<RkWidgetFirstPayGift>();
}

RkWidgetFirstPayGift::RkWidgetFirstPayGift() {
    setJsonName("LayerWidgetFirstPayGift.csb");
}

void RkWidgetFirstPayGift::showGift() {
    RkUserGiftBase* shown = gift.get();
    if (auto* list = findWidget<engine::ui::ListView>("lstAward")) {
        // showGift runs again after a claim; without this the awards would be listed twice.
        list->removeAllItems();
        for (RkAwardItem* award : shown ? shown->awards.getRows() : std::vector<RkAwardItem*>()) {
            // A cell is 24 + 60 = 84 wide and 24 high. The amount starts at 24 + 4 = 28, which
            // leaves it 56.
            engine::ui::Layout* cell =
                engine::ui::Layout::create(engine::Size(kIconSize + kAmountWidth, kIconSize));
            auto* icon = engine::ui::ImageView::create();
            auto* amount = engine::ui::TrueTypeLabel::create(
                RkString::FormatString("%d", award->getAwardNum()), "font/ZURCHBCI.TTF",
                kAmountFontSize);
            if (!cell || !icon || !amount) continue;
            icon->loadTexture(
                RkUtility::getIconByType(award->type.get(), award->value.getString()));
            RkUtility::setImageSize(icon, kIconSize, kIconSize);
            // Both parts are anchored at their lower left corner, so their positions are measured
            // from the cell's corner.
            icon->setAnchorPoint(engine::Vec2(0, 0));
            amount->setAnchorPoint(engine::Vec2(0, 0));
            amount->setPosition(kIconSize + 4, 0);
            cell->addChild(icon);
            cell->addChild(amount);
            list->pushBackCustomItem(cell);
        }
    }
    const bool paid = RkUserData::getRkUserData()->pay_times.get() > 0;
    // -1 matches neither state tested below, so without a gift both widgets are hidden.
    const int state = shown ? shown->state.get() : -1;
    if (engine::Node* get = findInChildByName("btnGet")) get->setVisible(paid && state == 0);
    if (engine::Node* mark = findInChildByName("imgMark")) mark->setVisible(paid && state == 1);
}
