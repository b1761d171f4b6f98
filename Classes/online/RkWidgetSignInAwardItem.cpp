/*
 * Fills one award cell when its layout has loaded: the award's type and value choose the icon, and
 * getAwardNum gives the amount shown.
 */
#include "Classes/online/RkWidgetSignInAwardItem.h"

#include <string>

#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkAwardItem.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

RkWidgetSignInAwardItem* RkWidgetSignInAwardItem::create() {
    return engine::createWithInit<RkWidgetSignInAwardItem>();
}

RkWidgetSignInAwardItem::RkWidgetSignInAwardItem() {
    setJsonName("LayerWidgetSignInAwardItem.csb");
}

void RkWidgetSignInAwardItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    RkAwardItem* item = award.get();
    // Without an award the cell keeps the layout's own picture and text; an award set after
    // loading is not drawn.
    if (!item) return;
    if (auto* icon = findWidget<engine::ui::ImageView>("imgAward"))
        icon->loadTexture(RkUtility::getIconByType(item->type.get(), item->value.getString()));
    if (auto* amount = findWidget<engine::ui::Text>("txtAward"))
        amount->setString(std::to_string(item->getAwardNum()));
}
