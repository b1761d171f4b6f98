/*
 * Fills one production-line panel from the unit it was given, then keeps the bar and the ready
 * count current by polling on a timer. modelType decides whether the gun or the tank property is
 * read, so it and the matching pointer must be set before the layout loads. Loading looks the
 * table row up by model name and keeps it in _row, which the costs, the description button and the
 * bar share.
 */
#include "Classes/base/RkWidgetTank.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkSkillRules.h"
#include "Classes/data/RkArmamentData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserTank.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace {
// Model types 301 to 400 are guns, 401 to 500 tanks.
bool isGunType(int type) {
    // Only the upper bound is tested: 400 is a gun, 401 a tank, and the default 0 also counts as a
    // gun.
    return type <= 400;
}
}  // namespace

RkWidgetTank* RkWidgetTank::create() {
    return engine::createWithInit<RkWidgetTank>();
}

RkWidgetTank::RkWidgetTank() {
    setJsonName("LayerWidgetTank.csb");
    setUIName("WidgetTank");
}

std::string RkWidgetTank::getModelName() const {
    if (isGunType(modelType.get())) return gun.get() ? gun.get()->name.getString() : "";
    return tank.get() ? tank.get()->name.getString() : "";
}

void RkWidgetTank::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    RkArmamentData* tables = RkArmamentData::getRkArmamentData();
    const std::string name = getModelName();
    // Both arms are cast to the shared base because the conditional needs one common type.
    _row = isGunType(modelType.get())
               ? static_cast<RkArmamentBase*>(tables->getGunnerys().getByName(name))
               : static_cast<RkArmamentBase*>(tables->getTanks().getByName(name));
    RkSkillRules::showCosts(*this, _row ? &_row->shopping : nullptr, 1.0f,
                            {{13, "txtPeople"}, {1, "txtOil"}, {2, "txtAmmos"}});
    bindButton("btnTankDesc", [this](engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
        if (type != engine::ui::TouchEventType::Ended || !_row) return;
        RkUtility::playEffect("button");
        RkSkillRules::openWebPage(_row->biography_url.getString());
    });
    schedule(&RkWidgetTank::updateTime, kRefreshSeconds);
    updateTime(0.f);
}

void RkWidgetTank::updateTime(float /*seconds*/) {
    RkUserData* user = RkUserData::getRkUserData();
    const bool isGun = isGunType(modelType.get());
    const RkUserArmament* unit =
        isGun ? static_cast<RkUserArmament*>(gun.get()) : static_cast<RkUserArmament*>(tank.get());
    if (!unit) return;
    // Without a row the time counts as 0 and the bar shows full. Otherwise 30 of 120 gives 25
    // percent; 100.f makes it a float division, so fractions are kept.
    const int rowTime = _row ? _row->time.get() : 0;
    // A row without a production time has nothing to wait for.
    const float percent =
        rowTime > 0 ? 100.f * static_cast<float>(unit->time.get()) / rowTime : 100.f;
    if (auto* bar = findWidget<engine::ui::LoadingBar>("loadingBar")) bar->setPercent(percent);
    const std::string name = unit->name.getString();
    const int ready = isGun ? user->getGunneryCount(name, false) : user->getTankCount(name, false);
    if (auto* count = findWidget<engine::ui::Text>("txtTankCount"))
        count->setString(std::to_string(ready));
}
