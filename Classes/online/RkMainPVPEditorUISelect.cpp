// The layout editor's selection of what was placed: the side panels, the
// squad's skill list, turning forts and giving forts and flags back.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/battle/screen/RkBattleWidgetSkillButton.h"
#include "Classes/battle/skill/RkBattleSkillBase.h"
#include "Classes/battle/sprite/RkSpritePlayer.h"
#include "Classes/battle/unit/RkBattlePlayer.h"
#include "Classes/battle/unit/RkBattleSoldier.h"
#include "Classes/battle/world/RkBattleWorld.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkSkillData.h"
#include "Classes/online/RkMainPVPEditorUI.h"
#include "Classes/online/RkWidgetEditorMapSoldier.h"
#include "Classes/online/RkWidgetMapEditorItem.h"
#include "engine/Timeline.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

// The number picks the timeline clips: 2 plays "open_nav_2" and "close_nav_2". Zero is not used
// here because _openNav holds it while no panel is open.
const int kGeneralPanel = 1;
const int kFortPanel = 2;
const int kUnitPanel = 3;
// The squad skills the editor offers, and the one it lends every squad.
const char* const kMineSkill = "SKILL_01";
const char* const kDeminingSkill = "SKILL_16";
const char* const kEditorSkill = "SKILL_998";

// The button is named after the skill's row before its layout loads. A skill without a row still
// gets a button, only without that name.
void addSkillButton(engine::ui::ListView* list, RkBattleSkillBase* skill) {
    RkBattleWidgetSkillButton* button = RkBattleWidgetSkillButton::create(skill);
    if (!button) return;
    if (RkSkillTemplate* row = skill->getRow()) button->setName(row->name.getString());
    button->loadJsonWithUI();
    list->pushBackCustomItem(button);
}

}  // namespace

void RkMainPVPEditorUI::bindSelectButtons() {
    bindButton("btnRemove", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickBtnRemoveEvent(sender, type);
    });
    bindButton("btnCancel", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickBtnCancelEvent(sender, type);
    });
    // Each button is named by the facing it stands for. One handler serves all four, since
    // onClickBtnDirectionEvent reads the number back from the sender's name.
    for (const char* facing : {"1", "2", "3", "4"}) {
        bindButton(facing, [this](engine::Ref* sender, engine::ui::TouchEventType type) {
            onClickBtnDirectionEvent(sender, type);
        });
    }
}

// The tapped squad travels as the value inside the event. An event of another type, or one holding
// null, leaves the current selection untouched.
void RkMainPVPEditorUI::onClickWidget(engine::Ref* event) {
    auto* data = dynamic_cast<RkAutoDataEvent<RkBattleSoldier*>*>(event);
    RkBattleSoldier* squad = data ? data->getValue() : nullptr;
    if (!squad) return;
    unSelectItem();
    // One selection at a time, so that "btnRemove" takes only what the
    // player last tapped.
    _selectedFlag = nullptr;
    // The skill list is rebuilt only for a different squad. Tapping the same one again just asks
    // for its panel, which matters when that panel has been closed meanwhile.
    if (squad != _selectedSoldier) {
        _selectedSoldier = squad;
        loadSkills(squad);
    }
    selectBattleSoldier(_selectedSoldier);
}

// The squad's dept alone decides the panel; heroes and soldiers share one. Nothing is selected
// here, so the caller sets _selectedSoldier itself.
void RkMainPVPEditorUI::selectBattleSoldier(RkBattleSoldier* squad) {
    if (!squad) return;
    if (squad->dept == kDeptHero || squad->dept == kDeptSoldier)
        openNav(kUnitPanel);
    else if (squad->dept == kDeptFort)
        openNav(kFortPanel);
    else
        openNav(kGeneralPanel);
}

// Squad and flag are both let go, so the remove and direction buttons cannot act on an earlier
// choice while a marker is the current one.
void RkMainPVPEditorUI::selectMapSoldier(RkWidgetEditorMapSoldier* marker) {
    if (!marker) return;
    _selectedSoldier = nullptr;
    _selectedFlag = nullptr;
    if (marker->type == RkEditorObjectType::Squad || marker->type == RkEditorObjectType::Hero)
        openNav(kUnitPanel);
    else if (marker->type == RkEditorObjectType::Fort)
        openNav(kFortPanel);
    else
        openNav(kGeneralPanel);
}

// Rebuilds the list from nothing: the mine and demining skills in the squad's own order, then the
// lent editor skill last. Other skills stay with the squad but get no button.
void RkMainPVPEditorUI::loadSkills(RkBattleSoldier* squad) {
    auto* list = findWidget<engine::ui::ListView>("lstSkill");
    if (!list || !squad) return;
    list->removeAllItems();
    // Rows are compared by address below. Skills without a row are passed over before that, so a
    // missing editor row, which is null here, matches none of them.
    RkSkillTemplate* editorRow = RkSkillData::getRkSkillData()->getSkill(kEditorSkill);
    RkBattleSkillBase* editorSkill = nullptr;
    for (const engine::RefPtr<RkBattleSkillBase>& skill : squad->getSkills()) {
        RkSkillTemplate* row = skill->getRow();
        if (!row) continue;
        if (row == editorRow) editorSkill = skill.get();
        const std::string name = row->name.getString();
        if (name == kMineSkill || name == kDeminingSkill) addSkillButton(list, skill.get());
    }
    // The squad keeps the one it was lent at its first selection, so that
    // tapping it again and again does not pile skills on it.
    if (!editorSkill && editorRow) {
        // The listener is added only together with the skill's creation. A later rebuild of the
        // list finds the skill on the squad and does not register a second one.
        editorSkill = squad->createSkill(editorRow, 1);
        if (editorSkill) editorSkill->usedEvent.addEvent(this, &RkMainPVPEditorUI::onDoSkillEvent);
    }
    if (editorSkill) addSkillButton(list, editorSkill);
}

// Answers the use of the lent skill; the event object is the skill itself and leads back to its
// squad. The world's selection and the panel are cleared even if another squad is selected by
// then.
void RkMainPVPEditorUI::onDoSkillEvent(engine::Ref* event) {
    auto* skill = dynamic_cast<RkBattleSkillBase*>(event);
    RkBattleSoldier* squad = skill ? skill->getSoldier() : nullptr;
    if (squad && squad == _selectedSoldier) _selectedSoldier = nullptr;
    // Ordered off the map, it is no part of the layout any more.
    _placed.erase(std::remove(_placed.begin(), _placed.end(), squad), _placed.end());
    if (_world) _world->setSelectedSoldier(nullptr);
    closeNav();
}

// The handler keeps a bare pointer to the flag, so the binding must not outlive it. The sender is
// ignored because the captured flag already says what was tapped.
void RkMainPVPEditorUI::makeFlagSelectable(RkBattlePlayer* flag) {
    bindTouch(flag, [this, flag](engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
        if (type != engine::ui::TouchEventType::Ended) return;
        RkUtility::playEffect("button");
        onClickWidgetFlag(flag);
    });
}

// Mirror of onClickWidget: there a squad displaces the flag, here a flag displaces the squad, both
// in this screen and in the world.
void RkMainPVPEditorUI::onClickWidgetFlag(engine::Ref* event) {
    auto* flag = dynamic_cast<RkBattlePlayer*>(event);
    if (!flag) return;
    unSelectItem();
    _selectedSoldier = nullptr;
    if (_world) _world->setSelectedSoldier(nullptr);
    _selectedFlag = flag;
    openNav(kGeneralPanel);
}

void RkMainPVPEditorUI::openNav(int panel) {
    // Going from one soldier to another with panel 3 open changes the selection without replaying
    // the opening clip.
    if (panel == _openNav) return;
    // Units get no remove button, in keeping with onClickBtnRemoveEvent, which gives back only
    // forts and flags.
    if (engine::Node* remove = findInChildByName("btnRemove"))
        remove->setVisible(panel != kUnitPanel);
    // Another panel replaces the open one without closing it first.
    _openNav = panel;
    if (!_timeline) return;
    _timeline->setLastFrameCallback([this] { onOpenNavEndEvent(); });
    _timeline->play(RkString::FormatString("open_nav_%d", panel), false);
}

void RkMainPVPEditorUI::closeNav() {
    if (_openNav == 0) return;
    // The number is saved before the reset because the closing clip is named by it. With _openNav
    // back at 0, the same panel can be opened again.
    const int panel = _openNav;
    _openNav = 0;
    if (!_timeline) return;
    _timeline->setLastFrameCallback([this] { onCloseNavEndEvent(); });
    _timeline->play(RkString::FormatString("close_nav_%d", panel), false);
}

// The callback is dropped once it has run, so that a later clip on the same timeline does not set
// it off again.
void RkMainPVPEditorUI::onOpenNavEndEvent() {
    if (_timeline) _timeline->clearLastFrameCallback();
}

void RkMainPVPEditorUI::onCloseNavEndEvent() {
    if (_timeline) _timeline->clearLastFrameCallback();
}

void RkMainPVPEditorUI::onClickBtnCancelEvent(engine::Ref* /*sender*/,
                                              engine::ui::TouchEventType type) {
    // A tap passes through several touch phases; acting only on the last makes it count once.
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    dropChoice(_selectedMarker);
    // A cancelled selection leaves nothing for a later map tap to move.
    _selectedSoldier = nullptr;
    _selectedFlag = nullptr;
    if (_world) _world->setSelectedSoldier(nullptr);
    closeNav();
}

void RkMainPVPEditorUI::onClickBtnDirectionEvent(engine::Ref* sender,
                                                 engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    auto* button = dynamic_cast<engine::Node*>(sender);
    // A button named "3" gives 3. A name that is no number gives 0, as does a sender that is no
    // node, and the range check below turns both away.
    const int facing = button ? std::atoi(button->name().c_str()) : 0;
    if (facing < 1 || facing > 4 || !_selectedSoldier || _selectedSoldier->getPlayers().empty())
        return;
    // Only the first member is turned, along with its sprite. The check for an empty squad above
    // is what makes front() valid.
    RkBattlePlayer* first = _selectedSoldier->getPlayers().front();
    first->setDirection(facing);
    if (RkSpritePlayer* sprite = first->getSpritePlayer()) sprite->run(facing);
    if (_selectedSoldier->dept != kDeptFort) return;
    // The fort's own label tells which way it now faces.
    RkConfigData* texts = RkConfigData::getRkConfigData();
    // Facing 2 joins the texts "FORT_NAME" and "FORT_DIRECTION_2". The result is stored on the
    // player first, so it is kept even when no label is found.
    first->playerName = RkString::FormatString(
        "%s %s", texts->getString("FORT_NAME").c_str(),
        texts->getString(RkString::FormatString("FORT_DIRECTION_%d", facing)).c_str());
    if (auto* label = dynamic_cast<engine::ui::Text*>(findInChildByName(first, "labRoleName")))
        label->setString(first->playerName);
}

void RkMainPVPEditorUI::onClickBtnRemoveEvent(engine::Ref* /*sender*/,
                                              engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    // Squads that are not forts are passed over. The fort leaves _forts and the world's selection
    // before its members retreat, so neither still points at it while the world takes it down.
    if (_selectedSoldier && _selectedSoldier->dept == kDeptFort && _world) {
        RkBattleSoldier* fort = _selectedSoldier;
        giveBack(_fortItem);
        _forts.erase(std::remove(_forts.begin(), _forts.end(), fort), _forts.end());
        if (_world->getSelectedSoldier() == fort) _world->setSelectedSoldier(nullptr);
        // Copied: each removal takes the member out of the squad's list.
        const std::vector<RkBattlePlayer*> members = fort->getPlayers();
        for (RkBattlePlayer* member : members) _world->onRetreat(member);
        _selectedSoldier = nullptr;
    }
    // Same order as for the fort: the item gets its count back, the flag leaves the list, and only
    // then does the world remove it.
    if (_selectedFlag && _world) {
        RkBattlePlayer* flag = _selectedFlag;
        giveBack(_flagItem);
        _flags.erase(std::remove(_flags.begin(), _flags.end(), flag), _flags.end());
        _world->onRetreat(flag);
        _selectedFlag = nullptr;
    }
    // A tank marker stays: it is not taken back.
    dropChoice(_selectedMarker);
    closeNav();
}

// Returns one piece to the item it was placed from. Only an item that was disabled is enabled and
// moved; one still enabled keeps its place. The display is refreshed last, so it is drawn from the
// raised count.
void RkMainPVPEditorUI::giveBack(RkWidgetMapEditorItem* item) {
    if (!item) return;
    if (!item->isCanEnabled()) {
        item->setCanEnabled(true);
        moveAfterEnabled(item);
    }
    item->count.set(item->count.get() + 1);
    item->updateUI();
}
