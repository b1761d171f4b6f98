/*
 * Shows one battle skill as a button and keeps it in step with the skill. Loading the layout fills
 * in picture, name and free uses, then subscribes to the skill's state and destroy events; a state
 * change redraws picture and name, a tap runs the skill and recounts the uses. The button does not
 * own the skill: it drops its pointer when the destroy event comes, so each method that uses the
 * skill checks for null first.
 */
#include "Classes/battle/screen/RkBattleWidgetSkillButton.h"

#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/skill/RkBattleSkillBase.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSkillFreeInfo.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {
// Moves the node onto a new parent, keeping it alive on the way.
void moveOnto(engine::Node* node, engine::Node* parent) {
    if (!node || !parent || node->parent() == parent) return;
    // Leaving the old parent may drop the last reference, which would destroy the node before the
    // new parent takes it.
    engine::RefPtr<engine::Node> keep(node);
    node->removeFromParent(false);
    parent->addChild(node);
}
}  // namespace

RkBattleWidgetSkillButton* RkBattleWidgetSkillButton::create(RkBattleSkillBase* skill) {
    RkBattleWidgetSkillButton* button = engine::createWithInit<RkBattleWidgetSkillButton>();
    // Set before the layout loads, since the first icon, the count and the event subscriptions all
    // read it there.
    if (button) button->skill.set(skill);
    return button;
}

RkBattleWidgetSkillButton::RkBattleWidgetSkillButton() {
    setJsonName("LayerWidgetButtonSkill.csb");
}

RkBattleWidgetSkillButton::~RkBattleWidgetSkillButton() {
    removeDataEvent();
}

void RkBattleWidgetSkillButton::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    setListViewTouchListener(
        [this](engine::Ref* sender, engine::ui::TouchEventType type) { onClick(sender, type); });
    _button = findWidget<engine::ui::Button>("btnSkill");
    _nameLabel = findWidget<engine::ui::BitmapText>("bmFontSkillName");
    _freeInfo = findWidget<engine::ui::Text>("txtSkillFreeInfo");
    if (_freeInfo) _freeInfo->setString("");
    moveOnto(_nameLabel, _button);
    moveOnto(_freeInfo, _button);
    if (_button) _button->setPressedActionEnabled(true);
    updateIcon();
    updateUIFreeCountInfo();
    bindDataEvent();
}

std::string RkBattleWidgetSkillButton::iconForState(const std::string& icon, int state) {
    if (state == 1) return icon;
    // For "aim.png" at state 2 this gives "aim_2.png". An icon without a dot is kept whole, so
    // "aim" also becomes "aim_2.png"; with several dots, everything from the first one on is cut.
    return icon.substr(0, icon.find('.')) + "_" + std::to_string(state) + ".png";
}

void RkBattleWidgetSkillButton::updateIcon() {
    RkBattleSkillBase* current = skill.get();
    if (!current) return;
    if (RkSkillTemplate* row = current->getRow()) {
        const int state = current->state.get();
        const std::string name = row->name.getString();
        RkConfigData* texts = RkConfigData::getRkConfigData();
        // The text key follows the same pattern as the picture: the row's name alone at state 1,
        // the name plus "_2" at state 2.
        _shownName = texts->getStringForName(
            state == 1 ? name : RkString::FormatString("%s_%d", name.c_str(), state));
        _shownPicture = iconForState(row->icon.getString(), state);
    } else {
        // A skill without a table row shows its own name and has no picture.
        _shownName = current->name;
        _shownPicture.clear();
    }
    if (_nameLabel) _nameLabel->setString(_shownName);
    // With no picture name, the button keeps the textures it already has.
    if (_button && !_shownPicture.empty())
        _button->loadTextures(_shownPicture, _shownPicture, std::string());
}

void RkBattleWidgetSkillButton::updateUIFreeCountInfo() {
    if (!_freeInfo) return;
    RkBattleSkillBase* current = skill.get();
    RkSkillTemplate* row = current ? current->getRow() : nullptr;
    // Also clears the text once the skill is gone, as row is null then.
    if (!row || row->type.get() != kCountedSkillType) {
        _freeInfo->setString("");
        return;
    }
    RkUserData* user = RkUserData::peekRkUserData();
    RkUserSkillFreeInfo* info = user ? user->getSkillFreeInfo(row->name.getString()) : nullptr;
    // Without a user or a record for this skill the count reads 0 left. The total comes from the
    // row's hp field: 2 left with hp 5 shows "2/5".
    const int left = info ? info->free_count.get() : 0;
    _freeInfo->setString(RkString::FormatString("%d/%d", left, row->hp.get()));
}

void RkBattleWidgetSkillButton::onClick(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    // The skill may take this button away (a new selection): it stays
    // alive to the end of the call.
    engine::RefPtr<RkBattleWidgetSkillButton> keep(this);
    // The skill may be destroyed by its own use, which sets skill to null through
    // onSkillReleaseEvent(); the recount below therefore reads it afresh and does not reuse this
    // pointer.
    if (RkBattleSkillBase* current = skill.get()) current->doSkill();
    updateUIFreeCountInfo();
}

void RkBattleWidgetSkillButton::bindDataEvent() {
    RkBattleSkillBase* current = skill.get();
    // The release handle doubles as the mark that both events are bound, so a second call does not
    // subscribe twice.
    if (!current || _releaseEvent) return;
    _releaseEvent =
        current->destroyEvent.addEvent(this, &RkBattleWidgetSkillButton::onSkillReleaseEvent);
    _stateEvent =
        current->state.event.addEvent(this, &RkBattleWidgetSkillButton::onSkillStateChangeEvent);
}

// Safe to repeat: the handles are nulled at the end, so the destructor finds nothing left to
// remove after a release event.
void RkBattleWidgetSkillButton::removeDataEvent() {
    if (RkBattleSkillBase* current = skill.get()) {
        if (_releaseEvent) current->destroyEvent.removeEvent(_releaseEvent);
        if (_stateEvent) current->state.event.removeEvent(_stateEvent);
    }
    _releaseEvent = nullptr;
    _stateEvent = nullptr;
}

void RkBattleWidgetSkillButton::onSkillReleaseEvent(engine::Ref* /*event*/) {
    // Must come before the pointer is cleared, because removeDataEvent() reaches the event sources
    // through it. The other way round, the handles would be forgotten with the subscriptions still
    // in place.
    removeDataEvent();
    skill.set(nullptr);
}

void RkBattleWidgetSkillButton::onSkillStateChangeEvent(engine::Ref* /*event*/) {
    updateIcon();
}
