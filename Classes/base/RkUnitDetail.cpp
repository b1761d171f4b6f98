/*
 * Fills the widgets of a unit's detail panel, found by name in the screen passed as owner. The
 * functions hold no state: skill slots live in the node tree and are found again by their tag, and
 * the level badges belong to the caller. Data goes from the unit through the template tables to
 * the widgets, and a missing holder or row skips only the part that depends on it.
 */
#include "Classes/base/RkUnitDetail.h"

#include <string>

#include "Classes/Utility/RkString.h"
#include "Classes/base/RkAssetName.h"
#include "Classes/base/RkWeaponByName.h"
#include "Classes/base/RkWidgetLevelBox.h"
#include "Classes/base/RkWidgetSkillItem.h"
#include "Classes/battle/screen/RkWidgetPeopleHPLoadingbar.h"
#include "Classes/data/RkArmamentBase.h"
#include "Classes/data/RkBuildingData.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkModuelData.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkUserSkill.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/framework/RkScreenReply.h"
#include "Classes/framework/RkUILayout.h"
#include "engine/Sprite.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace RkUnitDetail {

void fillSkillSlots(RkUILayout& owner, const RkUserSoldierBase* unit,
                    const std::function<void(RkWidgetSkillItem*)>& made) {
    const char* const holders[] = {"nodeSkillOne", "nodeSkillTwo", "nodeSkillThr"};
    // The const reference keeps the temporary vector alive to the end of the function, and a null
    // unit gives an empty list, which clears the slots.
    const auto& learned = unit ? unit->skills.getRows() : std::vector<RkUserSkill*>();
    for (int i = 0; i < 3; ++i) {
        engine::Node* holder = owner.findInChildByName(holders[i]);
        if (!holder) continue;
        // A slot from an earlier call is reused, so calling again for another unit only changes
        // the skills shown.
        auto* slot = dynamic_cast<RkWidgetSkillItem*>(holder->childByTag(kSkillSlotTag));
        if (!slot) {
            slot = RkWidgetSkillItem::create();
            slot->loadJsonWithUI();
            // Called only for a new slot, so a click handler added in it is registered once per
            // slot and not at each refill.
            if (made) made(slot);
            // Makes the position refer to the anchor point, so the slot is centred on its holder's
            // origin.
            slot->setIgnoreAnchorPointForPosition(false);
            slot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            slot->setName(RkString::FormatString("widgetSkill_%d", i + 1));
            holder->addChild(slot, 0, kSkillSlotTag);
        }
        RkSkillTemplate* skill =
            static_cast<size_t>(i) < learned.size()
                ? RkSkillData::getRkSkillData()->getSkill(learned[i]->name.getString())
                : nullptr;
        // Null is passed on as well: a unit with one skill fills slot 1 and empties slots 2 and 3.
        slot->setSkillTemplate(skill);
    }
}

RkWeaponTemplate* showWeapon(RkUILayout& owner, const RkUserSoldierBase& unit,
                             RkWidgetLevelBox& rangeBox, RkWidgetLevelBox& attBox) {
    RkWeaponTemplate* weapon = rkWeaponByExactName(unit.weapon_name.getString());
    // Returns before touching a widget, so whatever weapon was shown earlier stays on the screen.
    if (!weapon) return nullptr;
    if (auto* name = owner.findWidget<engine::ui::BitmapText>("bmFontWeaponName"))
        name->setString(
            RkConfigData::getRkConfigData()->getString(weapon->name.getString() + "_NAME"));
    if (auto* picture = dynamic_cast<engine::Sprite*>(owner.findInChildByName("spWeapon"))) {
        const std::string icon = weapon->icon.getString();
        // An icon name that fails the check leaves the picture's present texture in place.
        if (RkAssetName::isPlainImageName(icon)) picture->setTexture(icon);
    }
    rangeBox.reload(owner.findInChildByName("nodeAttRange"), weapon->getAttRangeLevel());
    attBox.reload(owner.findInChildByName("nodeAtt"), weapon->getAttLevel());
    return weapon;
}

void showNumbers(RkUILayout& owner, std::initializer_list<std::pair<const char*, int>> numbers) {
    for (const auto& number : numbers) {
        if (auto* text = owner.findWidget<engine::ui::Text>(number.first))
            text->setString(std::to_string(number.second));
    }
}

void showBuildingLock(int kind) {
    RkBuildingTemplate* row = RkBuildingData::getRkBuildingData()->getBuilds().getByAttNameAndValue(
        "name", RkConfigData::getRkBuildingTypeToString(kind));
    // The notice text comes from the module row that the building's lock points to, so both
    // lookups must succeed before there is anything to show.
    RkModuelItem* lock =
        row ? RkModuelData::getRkModuelData()->getParent(row->lock_id.get()) : nullptr;
    if (lock) RkScreenReply::showNotice(lock->desc.getString(), false, 0);
}

}  // namespace RkUnitDetail

void RkUnitDetail::showManBars(RkUILayout& owner, int men) {
    auto* bars = owner.findWidget<engine::ui::ListView>("lstPeople");
    if (!bars) return;
    // The bars are rebuilt from nothing, so repeated calls do not add up.
    bars->removeAllItems();
    for (int i = 0; i < 3; ++i) {
        RkWidgetPeopleHPLoadingbar* bar = RkWidgetPeopleHPLoadingbar::create();
        bar->loadJsonWithUI();
        // With men at 2 the bars get 100, 100 and 0; above 3 all are full, and at 0 or below all
        // are empty.
        bar->setHPProgress(i < men ? 100 : 0);
        bars->pushBackCustomItem(bar);
    }
}
