/*
 * Draws a palette entry for one object type and reports taps on it while it is enabled. create
 * stores the type and count, and updateUI, run at load, turns them into a name, an icon and a
 * number. The _enabled flag is shared: onClickEvent uses it to hold back clickEvent, and
 * setSelected uses it to refuse a highlight.
 */
#include "Classes/online/RkWidgetMapEditorItem.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkConfigData.h"
#include "engine/Log.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {
const float kPressedScale = 1.08f;
const int kEnabledOpacity = 255;
const int kDisabledOpacity = 50;

// Without the config data the key itself becomes the text, so a label would read "FORT_NAME"
// instead of a null pointer being used.
std::string textOf(const char* key) {
    RkConfigData* texts = RkConfigData::getRkConfigData();
    return texts ? texts->getString(key) : std::string(key);
}
}  // namespace

RkWidgetMapEditorItem* RkWidgetMapEditorItem::create(RkEditorObjectType type, int count) {
    RkWidgetMapEditorItem* item = engine::createWithInit<RkWidgetMapEditorItem>();
    if (!item) return nullptr;
    item->_type = type;
    item->count.set(count);
    return item;
}

RkWidgetMapEditorItem::RkWidgetMapEditorItem() {
    setJsonName("LayerWidgetPVPEditorItem.csb");
}

void RkWidgetMapEditorItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    bindWidget("btnClick", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickEvent(sender, type);
    });
    updateUI();
}

// A type that is neither Fort nor Flag gets the mine name and icon. Nothing here listens to count,
// so after changing it the caller has to run updateUI to show the new number.
void RkWidgetMapEditorItem::updateUI() {
    const bool fort = _type == RkEditorObjectType::Fort;
    const bool flag = _type == RkEditorObjectType::Flag;
    if (auto* name = findWidget<engine::ui::BitmapText>("bmFontName"))
        name->setString(textOf(fort ? "FORT_NAME" : flag ? "FLAG_NAME" : "MINE_NAME"));
    if (auto* icon = findWidget<engine::ui::ImageView>("imgWeapon")) {
        icon->loadTexture(fort   ? "image/icon/icon_factory.png"
                          : flag ? "image/skill/TeamWork.png"
                                 : "image/skill/Mines.png");
    }
    if (auto* text = findWidget<engine::ui::Text>("txtCount"))
        text->setString(RkString::FormatString("%d", count.get()));
}

void RkWidgetMapEditorItem::onClickEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    engine::Node* container = findInChildByName("panContainer");
    if (type == engine::ui::TouchEventType::Began) {
        if (container) container->setScale(kPressedScale);
        return;
    }
    // Every phase after Began puts the scale back to 1, so a touch that ends without a tap cannot
    // leave the entry enlarged at 1.08.
    if (container) container->setScale(1.f);
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    // Tested after the zoom and the sound, so a disabled entry still reacts to the finger and only
    // the event is withheld.
    if (!_enabled) return;
    engine::log("click!");
    RkAutoDataEvent<RkWidgetMapEditorItem*> event(this);
    clickEvent.raiseEvent(&event);
}

void RkWidgetMapEditorItem::setSelected(bool selected) {
    auto* button = findWidget<engine::ui::Widget>("btnClick");
    if (!button) return;
    // While disabled the argument is ignored and not remembered, so a selection asked for in that
    // state has to be asked for again later.
    if (!_enabled)
        button->setBrightStyle(engine::ui::BrightStyle::None);
    else
        button->setBrightStyle(selected ? engine::ui::BrightStyle::Highlight
                                        : engine::ui::BrightStyle::Normal);
}

void RkWidgetMapEditorItem::setCanEnabled(bool enabled) {
    // Stored before the nodes are looked up, so taps are held back even if the layout lacks them.
    _enabled = enabled;
    if (engine::Node* container = findInChildByName("panContainer"))
        container->setOpacity(enabled ? kEnabledOpacity : kDisabledOpacity);
    if (auto* button = findWidget<engine::ui::Widget>("btnClick")) {
        button->setBrightStyle(enabled ? engine::ui::BrightStyle::None
                                       : engine::ui::BrightStyle::Normal);
    }
}
