#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/base/RkHoldPreview.h"
#include "Classes/base/RkWidgetLevelBox.h"
#include "Classes/framework/RkUILayout.h"

namespace engine {
namespace ui {
class CheckBox;
}
}  // namespace engine

// What the three cards of the troop selection grids share: a whole-card
// touch area that lets the grid scroll, the selected flag shown in
// "ckboxSelect", the golden level badge, and the preview picture (tag 90001
// on the running scene) that a touch held for 0.6 s shows and that follows
// the finger until it lifts. A lifted touch flips the selection and raises
// the click source with the card's own event. An empty card ignores
// touches.
class RkWidgetFightItemBase : public RkUILayout {
public:
    ~RkWidgetFightItemBase() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void onClickEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void initNodos();
    virtual void initInfos() = 0;

    RkEventHandlerBase& getClickEventSource() { return _clickEvents; }
    RkDataPropertyDefaultTemplate<bool> selected{false};

protected:
    RkWidgetFightItemBase();
    virtual bool hasUnit() const = 0;
    // The preview picture; empty shows none.
    virtual std::string previewPicture() const = 0;
    virtual void raiseSelection() = 0;
    // "panContainer" hidden for an empty card; the golden badge at level.
    void showCommon(bool filled, int attLevel);
    // "imgWeapon" shows the shadow picture of the named hand weapon.
    void showWeaponShadow(const std::string& weaponName);
    // The icon of the hand weapon of exactly that name; empty for none.
    static std::string weaponPicture(const std::string& weaponName);

    RkEventHandlerBase _clickEvents;
    RkWidgetLevelBox _attBox;
    engine::ui::CheckBox* _checkBox = nullptr;
    RkHoldTouch _hold;
};
