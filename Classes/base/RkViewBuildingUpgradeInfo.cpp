/*
 * Fills and animates the upgrade page inside a building view. The building key picks the player's
 * record, which goes both to the page and to the shared controls; loading the layout then draws
 * it, so the key has to be set first for the initial fill to show a building. The controls call
 * back into showBuildInfo when they want a redraw. Opening and closing each play one clip on a
 * shared timeline, and listeners are told only when that clip has ended.
 */
#include "Classes/base/RkViewBuildingUpgradeInfo.h"

#include <vector>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/base/RkAssetName.h"
#include "Classes/base/RkMainUILevelEffect.h"
#include "Classes/base/RkMainUIRoleManager.h"
#include "Classes/data/RkBuildingData.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkUserBuild.h"
#include "Classes/data/RkUserData.h"
#include "engine/Log.h"
#include "engine/Timeline.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

RkViewBuildingUpgradeInfo* RkViewBuildingUpgradeInfo::create() {
    return engine::createWithInit<RkViewBuildingUpgradeInfo>();
}

void RkViewBuildingUpgradeInfo::registerWithViews() {
    RkBuildingUpgradePage::setCreator(
        []() -> RkBuildingUpgradePage* { return RkViewBuildingUpgradeInfo::create(); });
}

RkViewBuildingUpgradeInfo::RkViewBuildingUpgradeInfo() {
    setJsonName("LayerViewBuildingUpgrade.csb");
    setUIName("BuildingUpgrade");
    // The callback can hold a bare this because the controls are a member and end with the page.
    _controls.setRefresh([this] { showBuildInfo(); });
}

RkViewBuildingUpgradeInfo::~RkViewBuildingUpgradeInfo() = default;

void RkViewBuildingUpgradeInfo::cleanup() {
    _controls.dropReply();
    RkBuildingUpgradePage::cleanup();
}

void RkViewBuildingUpgradeInfo::setBuildingKey(const std::string& buildingKey) {
    RkUserBuild* record = RkUserData::getRkUserData()->getBuild(buildingKey);
    if (!record) engine::log("building-upgrade page: the player has no %s", buildingKey.c_str());
    // A missing record is stored as null in both places, so the page and its controls stay in
    // step. showBuildInfo then returns early and the level effect starts at 0.
    build.set(record);
    _controls.setBuild(record);
}

void RkViewBuildingUpgradeInfo::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkBuildingUpgradePage::onAfterLoadJsonWithUI(root);
    _timeline = engine::Timeline::create(getJsonName().getString());
    root->runAction(_timeline);
    showBuildInfo();
    _controls.bindButtons();
    removeInductionUI(this);
    _levelEffect = RkMainUILevelEffect::create();
    _levelEffect->loadJsonWithUI();
    _levelEffect->showLevel(build.get() ? build.get()->level.get() : 0);
    if (engine::Node* level = findInChildByName("txtBuildLevel")) level->addChild(_levelEffect);
    _controls.setLevelEffect(_levelEffect);
}

void RkViewBuildingUpgradeInfo::showBuildInfo() {
    RkUserBuild* record = build.get();
    if (!record) return;
    const std::string name = record->name.getString();
    RkConfigData* config = RkConfigData::getRkConfigData();
    if (auto* picture = findWidget<engine::ui::ImageView>("build")) {
        // The record's name comes from the server: only a plain asset name
        // picks a picture.
        const std::string path = "image/build_ui/" + name + ".png";
        if (RkAssetName::isPlainImageName(path)) {
            picture->setAdaptToContent(true);
            picture->loadTexture(path);
        } else {
            engine::log("building-upgrade page: no picture for \"%s\"", name.c_str());
            picture->loadTexture("");
        }
    }
    if (auto* title = findWidget<engine::ui::BitmapText>("bmFontBuildName"))
        title->setString(config->getString(name + "_NAME"));
    // The text is left blank because the level effect, attached as a child of this widget,
    // displays the number instead.
    if (auto* level = findWidget<engine::ui::Text>("txtBuildLevel")) level->setString("");
    // The title key comes from the record's own name and the description key from its template
    // row's name. A record without a template gets an empty description but keeps its title.
    RkBuildingTemplate* row = record->getTemplate();
    if (auto* desc = findWidget<engine::ui::Text>("txtDesc"))
        desc->setString(row ? config->getString(row->name.getString() + "_DESC") : std::string());
    _controls.show();
}

void RkViewBuildingUpgradeInfo::open() {
    engine::Timeline::playOnceThen(_timeline, "view_11_0", [this] { onPlayOpenEnd(); });
}

void RkViewBuildingUpgradeInfo::close() {
    engine::Timeline::playOnceThen(_timeline, "view_11_1", [this] { onPlayCloseEnd(); });
    // The induction UI goes as soon as closing starts, while onPlayOpenEnd adds it only once the
    // opening clip is over, so it is not up during either clip.
    removeInductionUI(this);
}

void RkViewBuildingUpgradeInfo::onPlayOpenEnd() {
    addInductionUI(this);
    checkIndcutions(false);
    // The timeline is reused for the closing clip, so the finished clip's callback is taken off it
    // here.
    if (_timeline) _timeline->clearLastFrameCallback();
    // The event lives on the stack: listeners must read it during the raise and not keep a pointer
    // to it.
    RkAutoDataEvent<RkViewBuildingUpgradeInfo*> event(this);
    _openEvents.raiseEvent(&event);
    // Reopening the page keeps the first walkers. If the layout had no ground node the pointer is
    // still null and the next opening tries again.
    if (!_walkers) createWalkers();
}

void RkViewBuildingUpgradeInfo::createWalkers() {
    engine::Node* ground = findInChildByName("nodeBuild");
    if (!ground) return;
    _walkers = RkMainUIRoleManager::create();
    ground->addChild(_walkers);
    _walkers->loadJsonWithUI();
    // The path is a rectangle from (-30, -50) to (360, 240). Both roles start on its edges: (190,
    // 240) lies between corners 2 and 3, and (190, -50) between corners 0 and 1, counting from 0.
    // Moving the rectangle means moving these starting points too.
    _walkers->getPath() = {engine::Vec2(-30, -50), engine::Vec2(360, -50), engine::Vec2(360, 240),
                           engine::Vec2(-30, 240)};
    _walkers->addRole(engine::Vec2(190, 240), 3);
    _walkers->addRole(engine::Vec2(190, -50), 1);
    _controls.setWalkers(_walkers);
}

void RkViewBuildingUpgradeInfo::onPlayCloseEnd() {
    if (_timeline) _timeline->clearLastFrameCallback();
    RkAutoDataEvent<RkViewBaseType> event(page.get());
    getCloseEventSource().raiseEvent(&event);
}
