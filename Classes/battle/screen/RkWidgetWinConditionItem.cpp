/*
 * Shows one battle result condition as a star icon and a line of text, which are redrawn
 * separately because the progress can change while the finish state does not.
 */
#include "Classes/battle/screen/RkWidgetWinConditionItem.h"

#include "Classes/Utility/RkString.h"
#include "Classes/data/RkBattleResultCondition.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

RkWidgetWinConditionItem* RkWidgetWinConditionItem::create() {
    return engine::createWithInit<RkWidgetWinConditionItem>();
}

RkWidgetWinConditionItem::RkWidgetWinConditionItem() {
    setJsonName("LayerWidgetWinCondtionItem.csb");
}

void RkWidgetWinConditionItem::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    updateIcon();
    updateInfo();
}

void RkWidgetWinConditionItem::setFinish(int finished) {
    // The icon is reloaded only when the state changes, but the text is rebuilt on each call so
    // that its progress numbers stay current.
    if (finished != _finish) {
        _finish = finished;
        updateIcon();
    }
    updateInfo();
}

void RkWidgetWinConditionItem::updateIcon() {
    auto* icon = dynamic_cast<engine::ui::ImageView*>(findInChildByName("imgIcon"));
    if (!icon) return;
    // Only the value 1 gives the green star; any other value gives the red one.
    icon->loadTexture(_finish == 1 ? "image/icon/icon_star_green.png"
                                   : "image/icon/icon_star_red.png");
}

void RkWidgetWinConditionItem::updateInfo() {
    _shown.clear();
    if (_condition) {
        _shown = _condition->desc.getString();
        int completed = -1;
        // A condition with a completed value gets its progress appended: "Hold" with 3 of 10
        // becomes "Hold(3/10)". Otherwise the description stands alone, and without a condition
        // the text is cleared.
        if (_condition->getCompletedValue(completed)) {
            _shown = RkString::FormatString("%s(%d/%d)", _shown.c_str(), completed,
                                            _condition->value.get());
        }
    }
    auto* text = dynamic_cast<engine::ui::Text*>(findInChildByName("txtContent"));
    if (text) text->setString(_shown);
}
