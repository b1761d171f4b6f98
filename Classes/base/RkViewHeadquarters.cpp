/*
 * Shows the headquarters with its upgrade controls, the list of buildings and the player's units.
 * The record is fetched once while the layout loads and kept for the view's lifetime; without it
 * loading stops there, with no buttons bound and no lists filled. showBuildInfo does both the
 * first fill and the later redraws asked for by the controls, while the unit cards are built once
 * during loading. Two tab buttons switch between the building page and the unit page.
 */
#include "Classes/base/RkViewHeadquarters.h"

#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkMainUILevelEffect.h"
#include "Classes/base/RkMainUIOpeners.h"
#include "Classes/base/RkMainUIRoleManager.h"
#include "Classes/base/RkWidgetBuildingUpgradeList.h"
#include "Classes/base/RkWidgetUserSoldier.h"
#include "Classes/data/RkUserBuild.h"
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserSoldier.h"
#include "engine/Log.h"
#include "engine/ui/ListView.h"

RkViewHeadquarters* RkViewHeadquarters::create() {
    return engine::createWithInit<RkViewHeadquarters>();
}

void RkViewHeadquarters::registerWithHome() {
    RkMainUIOpeners::setViewCreator(RkMainUIViewKind::Headquarters, [](bool) -> RkViewBase* {
        return RkViewHeadquarters::create();
    });
}

RkViewHeadquarters::RkViewHeadquarters() {
    setJsonName("LayerViewHeadquarters.csb");
    setUIName("Headquarters");
    // The controls call this when the building needs redrawing. It may also run before a record is
    // known, which showBuildInfo allows for by returning early.
    _controls.setRefresh([this] { showBuildInfo(); });
}

RkViewHeadquarters::~RkViewHeadquarters() = default;

void RkViewHeadquarters::cleanup() {
    _controls.dropReply();
    RkViewBase::cleanup();
}

void RkViewHeadquarters::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkViewBase::onAfterLoadJsonWithUI(root);
    _build = RkUserData::getRkUserData()->getBuild(kBuildingKind);
    if (!_build) {
        engine::log("headquarters: the player has no headquarters; nothing to show");
        return;
    }
    // The controls need the record before showBuildInfo, which asks them to draw it straight away.
    _controls.setBuild(_build);
    showBuildInfo();
    loadUserSoldier();
    bindEvent();
    _levelEffect = RkMainUILevelEffect::create();
    _levelEffect->loadJsonWithUI();
    _levelEffect->showLevel(_build->level.get());
    if (engine::Node* level = findInChildByName("txtBuildLevel")) level->addChild(_levelEffect);
    _controls.setLevelEffect(_levelEffect);
    createWalkers();
}

void RkViewHeadquarters::createWalkers() {
    engine::Node* ground = findInChildByName("build_bg");
    if (!ground) return;
    _walkers = RkMainUIRoleManager::create();
    ground->addChild(_walkers);
    _walkers->loadJsonWithUI();
    // The path is a rectangle from (30, 30) to (450, 300). The roles start on its edges y = 300
    // and y = 30, and their second arguments, 3 and 1, match the later corner of each edge when
    // counting from 0. Change the corners and the starting points together.
    _walkers->getPath() = {engine::Vec2(30, 30), engine::Vec2(450, 30), engine::Vec2(450, 300),
                           engine::Vec2(30, 300)};
    _walkers->addRole(engine::Vec2(250, 300), 3);
    _walkers->addRole(engine::Vec2(250, 30), 1);
    _controls.setWalkers(_walkers);
}

void RkViewHeadquarters::bindEvent() {
    bindButton("btnLookBuild", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
        onClickLookBuilding(sender, type);
    });
    engine::ui::Button* units =
        bindButton("btnLookSoldier", [this](engine::Ref* sender, engine::ui::TouchEventType type) {
            onClickLookWeapon(sender, type);
        });
    // The unit page's button is marked as current from the start, without a tap.
    if (units) setCurrButton(units);
    _controls.bindButtons();
}

void RkViewHeadquarters::onClickLookBuilding(engine::Ref* sender, engine::ui::TouchEventType type) {
    // A touch also reports its other phases. Acting only on the end makes one tap give one sound,
    // one reported event and one page change.
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button", false);
    RkJniHelper::getHelper()->GameEvent("button_100019", "click:1");
    navPage(kBuildingPage, false);
    setCurrButton(dynamic_cast<engine::ui::Button*>(sender));
}

void RkViewHeadquarters::onClickLookWeapon(engine::Ref* sender, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button", false);
    RkJniHelper::getHelper()->GameEvent("button_100020", "click:1");
    navPage(kUnitPage, false);
    setCurrButton(dynamic_cast<engine::ui::Button*>(sender));
}

void RkViewHeadquarters::showBuildInfo() {
    if (!_build) return;
    // The controls are redrawn before the list is dealt with, so a layout without the container
    // still gets current costs and countdown.
    _controls.show();
    // Later calls reload the existing list in place. Only the first one builds it and adds it to
    // the container, so refreshes do not stack up copies.
    if (_buildingList) {
        _buildingList->loadBuilding();
        return;
    }
    engine::Node* container = findInChildByName("panContainer");
    if (!container) return;
    _buildingList = RkWidgetBuildingUpgradeList::create();
    _buildingList->loadJsonWithUI();
    container->addChild(_buildingList);
}

void RkViewHeadquarters::loadUserSoldier() {
    auto* list = findWidget<engine::ui::ListView>("lsViewUserSoldier");
    if (!list) return;
    list->removeAllItems();
    RkUserData* user = RkUserData::getRkUserData();
    // Heroes and squads are gathered through their common base so one loop makes the cards. Heroes
    // come first, and each group keeps the order of its rows.
    std::vector<RkSoldierBase*> units;
    for (RkUserSuper* hero : user->super.getRows()) units.push_back(hero);
    for (RkUserSoldier* squad : user->soldier.getRows()) units.push_back(squad);
    for (RkSoldierBase* shown : units) {
        RkWidgetUserSoldier* card = RkWidgetUserSoldier::create();
        // The unit has to be set before the layout loads, and the layout loaded before the cell is
        // sized, because the size is read from the loaded root.
        card->unit.set(shown);
        card->setName("widgetUserSoldier_" + shown->name.getString());
        card->loadJsonWithUI();
        // The list lays out plain cells of the card's size.
        engine::ui::Layout* cell = engine::ui::Layout::create();
        // The card's own size is the fallback when loading produced no root, so a missing layout
        // does not lead to a null access.
        cell->setContentSize(card->getUIRoot() ? card->getUIRoot()->contentSize()
                                               : card->contentSize());
        cell->addChild(card);
        list->pushBackCustomItem(cell);
    }
}
