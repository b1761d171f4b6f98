/*
 * Shows a fight-mode card from text-table keys and announces taps on its start button. Both
 * setMode and the layout load end in show, so they may come in either order: whichever is second
 * finds both the keys and the widgets and fills the card. The widget pointers are looked up at
 * load, and a missing widget is skipped.
 */
#include "Classes/online/RkWidgetFightModeSelectItem.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkAssetName.h"
#include "Classes/data/RkConfigData.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

RkWidgetFightModeSelectItem* RkWidgetFightModeSelectItem::create() {
    return engine::createWithInit<RkWidgetFightModeSelectItem>();
}

RkWidgetFightModeSelectItem::RkWidgetFightModeSelectItem() {
    setJsonName("LayerWidgetPVPFightModelSelect.csb");
}

void RkWidgetFightModeSelectItem::setMode(const std::string& nameKey, const std::string& descKey,
                                          const std::string& pictureKey,
                                          const std::string& buttonIcon) {
    _nameKey = nameKey;
    _descKey = descKey;
    _pictureKey = pictureKey;
    _buttonIcon = buttonIcon;
    show();
}

void RkWidgetFightModeSelectItem::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    // Must run before show, which draws through the pointers stored here.
    initNodes();
    bindEvent();
    show();
}

void RkWidgetFightModeSelectItem::initNodes() {
    _name = findWidget<engine::ui::BitmapText>("bmFontName");
    _picture = findWidget<engine::ui::ImageView>("imgMap");
    _desc = findWidget<engine::ui::Text>("txtDesc");
    _buttonIconImage = findWidget<engine::ui::ImageView>("imgBtnIcon");
}

void RkWidgetFightModeSelectItem::bindEvent() {
    bindButton("btnStart", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickStartEvent(sender, type);
    });
}

void RkWidgetFightModeSelectItem::show() {
    // An empty name key is read as no mode set, so the card stays as it is. A setMode call with an
    // empty name therefore changes nothing on screen either.
    if (_nameKey.empty()) return;
    RkConfigData* texts = RkConfigData::getRkConfigData();
    if (_name) _name->setString(texts->getString(_nameKey));
    if (_desc) _desc->setString(texts->getString(_descKey));
    // The text table comes from the server: only a picture of our own.
    if (_picture)
        _picture->loadTexture(
            RkAssetName::imageOr(texts->getString(_pictureKey), defaultPicture()));
    // The button icon is a path given by the caller, not a table key, so it is loaded as it
    // stands.
    if (_buttonIconImage) _buttonIconImage->loadTexture(_buttonIcon);
}

void RkWidgetFightModeSelectItem::onClickStartEvent(engine::Ref* /*sender*/,
                                                    engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    // Listeners get the card itself, so one handler can serve several cards.
    RkAutoDataEvent<RkWidgetFightModeSelectItem*> event(this);
    clickEvent.raiseEvent(&event);
}
