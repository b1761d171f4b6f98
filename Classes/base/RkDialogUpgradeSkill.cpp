/*
 * Upgrades or forgets one skill of a unit. Loading places the skill and instructor slots, picks
 * the instructor and then shows the next level's costs. showSkillConsumeInfo also stores the
 * learned record and the cost row, and the buttons and replies work from these two. A press only
 * checks the means and sends a request; resources, level and record change when the reply arrives.
 * After an upgrade the costs are shown again for the new level, while forgetting closes the
 * dialog.
 */
#include "Classes/base/RkDialogUpgradeSkill.h"

#include <vector>

#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkMainUILevelEffect.h"
#include "Classes/base/RkSkillRules.h"
#include "Classes/base/RkWidgetInstructorItem.h"
#include "Classes/base/RkWidgetSkillItem.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSkill.h"
#include "Classes/data/RkUserSoldier.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/framework/RkQuickShop.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Text.h"

namespace {

// Loads a slot, moves its anchor to its centre and hangs it under parent, so that it sits centred
// on the parent's origin. The slot is returned with its own type, for the setters that follow.
template <class T>
T* placedInMiddle(engine::Node* parent, T* slot) {
    slot->loadJsonWithUI();
    slot->setIgnoreAnchorPointForPosition(false);
    slot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    if (parent) parent->addChild(slot);
    return slot;
}

}  // namespace

RkDialogUpgradeSkill* RkDialogUpgradeSkill::create() {
    return engine::createWithInit<RkDialogUpgradeSkill>();
}

RkDialogUpgradeSkill::RkDialogUpgradeSkill() {
    setJsonName("LayerDialogSkillUpgrade.csb");
    setUIName("SkillUpgrade");
    _reply.subscribe(this, &RkDialogUpgradeSkill::onNetCallEvent);
}

RkDialogUpgradeSkill::~RkDialogUpgradeSkill() = default;

void RkDialogUpgradeSkill::cleanup() {
    // Ends the reply subscription made in the constructor before the base class takes the dialog
    // down.
    _reply.drop();
    RkDialogBase::cleanup();
}

// One source for the factor: the costs shown, the check before sending and the amount taken all
// use it, so they agree as long as the instructor stays the same.
float RkDialogUpgradeSkill::getMultiplier() const {
    return RkSkillRules::costMultiplier(instructor.get());
}

void RkDialogUpgradeSkill::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkDialogBase::onAfterLoadJsonWithUI(root);
    _levelEffect = RkMainUILevelEffect::create();
    if (engine::Node* levelNode = findInChildByName("txtLevel")) levelNode->addChild(_levelEffect);
    if (unit.get() && skill.get()) {
        // A skill the unit has not learned stands at level 0: no icons.
        RkUserSkill* learned =
            RkSkillRules::learnedSkill(unit.get(), skill.get()->name.getString());
        if (learned) _levelEffect->showLevel(learned->level.get());
    }
    // initInfo goes first because it chooses the instructor, and the costs in showInfo are
    // multiplied by a factor that depends on it.
    initInfo();
    showInfo();
    bindEvent();
}

void RkDialogUpgradeSkill::initInfo() {
    _skillSlot = placedInMiddle(findInChildByName("nodeSkill"), RkWidgetSkillItem::create());
    _instructorSlot =
        placedInMiddle(findInChildByName("nodeInstructor"), RkWidgetInstructorItem::create());
    RkSkillTemplate* shown = skill.get();
    if (!shown) return;
    _skillSlot->setSkillTemplate(shown);
    // Without a skill this is not reached, and the instructor property keeps the value it had.
    instructor.set(RkSkillRules::availableInstructor(shown));
    _instructorSlot->setInstructorTemplate(instructor.get());
}

void RkDialogUpgradeSkill::showInfo() {
    if (!unit.get() || !skill.get()) return;
    showSkillConsumeInfo(RkSkillRules::learnedSkill(unit.get(), skill.get()->name.getString()),
                         skill.get());
}

// Runs on loading and again after each upgrade. Besides drawing, it sets learnedSkill and
// _currentRow, which upgrade, reset and the reply handlers rely on.
void RkDialogUpgradeSkill::showSkillConsumeInfo(RkUserSkill* learned, RkSkillTemplate* shown) {
    RkSkillData* table = RkSkillData::getRkSkillData();
    // Without a learned record there is nothing to upgrade or forget.
    const bool canForget = learned && shown->can_forget.get() != 0;
    for (const char* name : {"btnReset", "Text_1"}) {
        if (engine::Node* node = findInChildByName(name)) node->setVisible(canForget);
    }
    learnedSkill.set(learned);
    // The text is blanked because the level is drawn by the effect attached to this widget.
    if (auto* level = findWidget<engine::ui::Text>("txtLevel")) level->setString("");
    if (auto* rest = findWidget<engine::ui::Text>("txtRestMoney"))
        rest->setString(std::to_string(table->reset_consume_medal.get()));

    auto* upgradeButton = findWidget<engine::ui::Button>("btnUpgrade");
    const int level = learned ? learned->level.get() : 0;
    // Cleared first, so that a skill at its top level or not learned leaves no old row behind and
    // upgrade stops at its check.
    _currentRow = nullptr;
    if (!learned || RkSkillRules::isTopLevel(level)) {
        if (upgradeButton) upgradeButton->setEnabled(false);
        // Only a learned skill at its top level gets the "ALL_LEVEL" label; one not yet learned
        // just has the button disabled.
        if (learned) {
            if (auto* label = findWidget<engine::ui::BitmapText>("bmFontUpgrade"))
                label->setString(RkConfigData::getRkConfigData()->getString("ALL_LEVEL"));
        }
        return;
    }
    if (upgradeButton) upgradeButton->setEnabled(true);
    // The row is looked up by the current level, so at level 2 it holds the price of going to
    // level 3.
    _currentRow = RkSkillRules::nextLevelRow(level);
    RkSkillRules::showCosts(*this, _currentRow ? &_currentRow->consumes : nullptr, getMultiplier(),
                            {{1, "txtOil"}, {2, "txtAmmos"}, {3, "txtMoney"}, {13, "txtPeople"}});
}

void RkDialogUpgradeSkill::bindEvent() {
    bindButton("btnUpgrade", [this](engine::Ref*, engine::ui::TouchEventType type) {
        if (type != engine::ui::TouchEventType::Ended) return;
        RkUtility::playEffect("button");
        upgrade();
    });
    bindButton("btnReset", [this](engine::Ref*, engine::ui::TouchEventType type) {
        if (type != engine::ui::TouchEventType::Ended) return;
        RkUtility::playEffect("button");
        reset();
    });
    bindButton("btnClose", [](engine::Ref*, engine::ui::TouchEventType type) {
        if (type != engine::ui::TouchEventType::Ended) return;
        RkUtility::playEffect("button");
        RkDialogBase::close();
    });
}

// Sends the request if everything can be paid; otherwise offers the missing resources in the quick
// shop and names the first in a notice. Nothing is deducted yet.
void RkDialogUpgradeSkill::upgrade() {
    if (!learnedSkill.get() || !_currentRow) return;
    std::vector<int> missing;
    if (RkConsumeItem::canConsumeAll(_currentRow->consumes, missing, getMultiplier())) {
        netSkillUpgrade();
        return;
    }
    RkQuickShop::show(missing);
    RkConfigData* config = RkConfigData::getRkConfigData();
    // The table's text names the first missing resource where it says "%s".
    RkScreenReply::showNotice(
        RkUtility::replace(config->getString("SKILL_UPGRADE_DIALOG_MSG_ERROR"), "%s",
                           config->getGameObjectTypeString(missing.front())),
        false);
}

void RkDialogUpgradeSkill::reset() {
    if (!learnedSkill.get()) return;
    // Having exactly the price is enough: with a price of 50, 50 medals pass and 49 bring the
    // notice.
    if (RkUserData::getRkUserData()->medal.get() <
        RkSkillData::getRkSkillData()->reset_consume_medal.get()) {
        RkScreenReply::showNotice("USER_MEDAL_LACK", true);
        return;
    }
    netSkillReset();
}

void RkDialogUpgradeSkill::netSkillUpgrade() {
    sendSkillMessage(kUpgradeType);
}

void RkDialogUpgradeSkill::netSkillReset() {
    sendSkillMessage(kResetType);
}

// Both requests carry the same fields, the unit's kind and name and the skill's name; only the
// type tells upgrading from forgetting.
void RkDialogUpgradeSkill::sendSkillMessage(int type) {
    if (!unit.get() || !skill.get()) return;
    RkJsonData json;
    json.add("name", RkSkillRules::unitKind(unit.get()));
    json.add("super_name", unit.get()->name.getString());
    json.add("skillName", skill.get()->name.getString());
    RkNetWorkScene::sendGameMessageAndWait(json, type);
}

void RkDialogUpgradeSkill::onNetCallEvent(engine::Ref* event) {
    rapidjson::Document value;
    int type = 0;
    // Takes only the two types sent from here and stores which one it was. Anything else returns
    // before the type is used.
    if (!RkScreenReply::readOwnReply(event, {kUpgradeType, kResetType}, value, &type)) return;
    if (type == kUpgradeType) {
        onNetCallSkillUpgrade(value);
    } else {
        onNetCallSkillReset(value);
    }
}

// Applies the upgrade from the dialog's own state, as the reply's content is not read. If the
// record or the row is gone, nothing is charged.
void RkDialogUpgradeSkill::onNetCallSkillUpgrade(const rapidjson::Value& /*value*/) {
    RkUserSkill* learned = learnedSkill.get();
    if (!learned || !_currentRow) return;
    // Must come before showInfo, which replaces _currentRow with the row of the following level;
    // after it the wrong price would be taken.
    RkConsumeItem::consumeAll(_currentRow->consumes, getMultiplier());
    // Raised before the event is logged, so a skill going from 2 to 3 is reported with level 3.
    learned->level.set(learned->level.get() + 1);
    RkJniHelper::getHelper()->GameEvent("skill_study",
                                        "skillId:" + skill.get()->name.getString() +
                                            ",level:" + std::to_string(learned->level.get()));
    if (_levelEffect) _levelEffect->upgrade();
    // Reads the new level and shows the next costs, or disables the button if the top has just
    // been reached.
    showInfo();
}

// Takes the medals, removes the record from the unit and tells the subscribers. The level's
// earlier costs are not given back here.
void RkDialogUpgradeSkill::onNetCallSkillReset(const rapidjson::Value& /*value*/) {
    RkUserSkill* learned = learnedSkill.get();
    RkUserSoldierBase* owner = unit.get();
    if (!learned || !owner) return;
    RkUserData* user = RkUserData::getRkUserData();
    user->medal.set(user->medal.get() - RkSkillData::getRkSkillData()->reset_consume_medal.get());
    // Logged before the removal, since the text is built from the record's name.
    RkJniHelper::getHelper()->GameEvent(
        "skill_forget",
        "soldierId:" + owner->name.getString() + ",skillId:" + learned->name.getString());
    // The record is gone once removed; nothing may point at it.
    learnedSkill.set(nullptr);
    owner->removeSkill(learned);
    // Raised once the skill is off the unit, so subscribers that redraw it no longer find it. The
    // event carries no object.
    _resetDoneEvents.raiseEvent(nullptr);
    RkDialogBase::close();
}
