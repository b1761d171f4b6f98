/*
 * Shows the skills that can be studied and the details of the one tapped. Loading the layout finds
 * the nodes, fills the list and then subscribes to the player data. A tap on a list item comes
 * back as an event carrying the skill, and an unlocked skill fills the right panel. A change of
 * the building's level rebuilds the list, while a change of its state only updates the upgrade
 * mark. The subscriptions must be dropped before the view goes, which the destructor does.
 */
#include "Classes/base/RkViewStaffDept.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkMainUIOpeners.h"
#include "Classes/base/RkSkillRules.h"
#include "Classes/base/RkWidgetInstructorItem.h"
#include "Classes/base/RkWidgetSkillItem.h"
#include "Classes/base/RkWidgetSkillSimpleItemList.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkInstructorData.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkUserData.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

RkViewStaffDept* RkViewStaffDept::create() {
    return engine::createWithInit<RkViewStaffDept>();
}

void RkViewStaffDept::registerWithHome() {
    RkMainUIOpeners::setViewCreator(RkMainUIViewKind::Skill,
                                    [](bool) -> RkViewBase* { return RkViewStaffDept::create(); });
}

RkViewStaffDept::RkViewStaffDept() {
    setJsonName("LayerViewStaffDept.csb");
    setUIName("StaffDept");
    buildingType.set(kBuildingKind);
}

// The player data can outlive this view, so its events must stop pointing here.
RkViewStaffDept::~RkViewStaffDept() {
    removeDataEvent();
}

// initNodes has to run before loadSkill, which hides the right panel through the pointer found
// there. The base class goes first.
void RkViewStaffDept::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkViewBase::onAfterLoadJsonWithUI(root);
    initNodes();
    loadSkill();
    bindEvent();
    bindDataEvent();
    checkNewInfoForBuildingSkill();
}

void RkViewStaffDept::initNodes() {
    _rightContainer = findInChildByName("panRightContainer");
}

void RkViewStaffDept::bindEvent() {
    engine::ui::Button* skills =
        bindButton("btnSkill", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
            onClickSkillStateEvent(sender, type);
        });
    // The view opens on the skill page, so its button starts out as the current one.
    if (skills) setCurrButton(skills);
    bindButton("btnBuildingUpgrade", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickLookBuilding(sender, type);
    });
}

void RkViewStaffDept::onClickSkillStateEvent(engine::Ref* sender, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    // 8 is this view's own page type; the call names the page by number.
    navPage(static_cast<RkViewBaseType>(8), false);
    setCurrButton(dynamic_cast<engine::ui::Button*>(sender));
}

// Builds the list anew and hides the details, since they belong to a choice made in the old list.
// Without the left container only the hiding happens.
void RkViewStaffDept::loadSkill() {
    if (_rightContainer) _rightContainer->setVisible(false);
    engine::Node* left = findInChildByName("panLeftContainer");
    if (!left) return;
    // The old list is found by its tag and taken out first, so repeated calls don't stack lists on
    // top of each other.
    left->removeChildByTag(kListTag);
    RkWidgetSkillSimpleItemList* list = RkWidgetSkillSimpleItemList::create();
    list->loadJsonWithUI();
    list->getSelectEventSource().addEvent(this, &RkViewStaffDept::onClickSkillItemEvent);
    list->loadSkill();
    left->addChild(list, 0, kListTag);
}

// Old subscriptions are removed first, so calling this twice still leaves one handler per event.
// The store is remembered to check later that it is still the same one.
void RkViewStaffDept::bindDataEvent() {
    removeDataEvent();
    _user = RkUserData::getRkUserData();
    _levelSubscription = _user->buildingSkillLevelChangeEvent.addEvent(
        this, &RkViewStaffDept::onBuildingSkillLevelChangeEvent);
    _stateSubscription = _user->buildingSkillStateChangeEvent.addEvent(
        this, &RkViewStaffDept::onBuildingSkillStateChangeEvent);
}

void RkViewStaffDept::removeDataEvent() {
    // A store ended before the view (a test's teardown) took its sources along.
    if (_user && RkUserData::peekRkUserData() == _user) {
        _user->buildingSkillLevelChangeEvent.removeEvent(_levelSubscription);
        _user->buildingSkillStateChangeEvent.removeEvent(_stateSubscription);
    }
    // Clearing the pointers makes a second call do nothing, which matters because both
    // bindDataEvent and the destructor call this.
    _user = nullptr;
    _levelSubscription = nullptr;
    _stateSubscription = nullptr;
}

void RkViewStaffDept::checkNewInfoForBuildingSkill() {
    if (auto* mark = findInChildByName("imgBuildingUpgradeNewInfoMark"))
        mark->setVisible(RkUserData::getRkUserData()->isCanUpgradeBuilding(kBuildingKind));
}

// Reloading the list also hides the details, so the player has to choose a skill again after a
// level change.
void RkViewStaffDept::onBuildingSkillLevelChangeEvent(engine::Ref* /*event*/) {
    loadSkill();
    checkNewInfoForBuildingSkill();
}

void RkViewStaffDept::onBuildingSkillStateChangeEvent(engine::Ref* /*event*/) {
    checkNewInfoForBuildingSkill();
}

// An event of another type, an empty one or a skill still locked ends here, and the right panel
// stays as it was.
void RkViewStaffDept::onClickSkillItemEvent(engine::Ref* event) {
    auto* select = dynamic_cast<RkAutoDataEvent<RkSkillTemplate*>*>(event);
    RkSkillTemplate* skill = select ? select->getValue() : nullptr;
    if (!skill || !RkUserData::getRkUserData()->isUnlock(skill->lock_id.get())) return;
    if (_rightContainer) _rightContainer->setVisible(true);
    showSkillInfo(skill);
    checkIndcutions(false);
}

void RkViewStaffDept::showSkillInfo(RkSkillTemplate* skill) {
    RkConfigData* config = RkConfigData::getRkConfigData();
    const std::string name = skill->name.getString();
    if (auto* title = findWidget<engine::ui::BitmapText>("bmFontSkillName"))
        title->setString(config->getStringForName(name));
    if (auto* desc = findWidget<engine::ui::Text>("txtSkillDesc"))
        desc->setString(config->getStringForDesc(name));
    // The manual picture's path is made from the icon's path: an icon "skill_a.png" would give
    // "skill_manual_a.png". The two pictures must keep to this naming.
    if (auto* manual = findWidget<engine::ui::ImageView>("imgSkillManual"))
        manual->loadTexture(RkUtility::replace(skill->icon.getString(), "skill", "skill_manual"));

    if (engine::Node* slotNode = findInChildByName("nodeSkillImg")) {
        slotNode->removeAllChildren();
        RkWidgetSkillItem* slot = RkWidgetSkillItem::create();
        // The skill is set before the layout loads, while the add image is switched off
        // afterwards, when the widgets exist.
        slot->skill.set(skill);
        slot->loadJsonWithUI();
        slot->showAddImage(false);
        slotNode->addChild(slot);
    }

    // May be null when no instructor is available. The same result drives both the portrait and
    // the price below.
    RkInstructorTemplate* instructor = RkSkillRules::availableInstructor(skill);
    if (engine::Node* teacherNode = findInChildByName("nodeInstructor")) {
        teacherNode->removeAllChildren();
        RkWidgetInstructorItem* teacher = RkWidgetInstructorItem::create();
        teacher->getClickEventSource().addEvent(this, &RkViewStaffDept::onClickDesc);
        teacher->instructor.set(instructor);
        teacher->loadJsonWithUI();
        // With the anchor point respected and set to the middle, the portrait is centred on its
        // node.
        teacher->setIgnoreAnchorPointForPosition(false);
        teacher->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        teacherNode->addChild(teacher);
    }

    // The price shown is that of ladder row 1, scaled by the instructor's multiplier. Each pair
    // below ties a consume type to the label showing its amount, such as type 2 to "txtAmmo".
    // Without the row, a null cost list is passed on.
    RkSkillUpgradeLadder* first = RkSkillRules::ladderRow(1);
    RkSkillRules::showCosts(*this, first ? &first->consumes : nullptr,
                            RkSkillRules::costMultiplier(instructor),
                            {{2, "txtAmmo"}, {13, "txtPeople"}, {1, "txtOil"}});
}

// Each step may yield null, and a portrait without an instructor opens no page.
void RkViewStaffDept::onClickDesc(engine::Ref* event) {
    auto* click = dynamic_cast<RkAutoDataEvent<RkWidgetInstructorItem*>*>(event);
    RkInstructorTemplate* instructor =
        click && click->getValue() ? click->getValue()->getInstructorTemplate() : nullptr;
    if (instructor) RkSkillRules::openWebPage(instructor->biography_url.getString());
}
