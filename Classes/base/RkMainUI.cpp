/*
 * Runs the home screen: it loads the layout, plays the bar clips, holds one open view at a time
 * and keeps counters, titles and marks in step with the player store. Taps that open a view go
 * through openKind to showView, which keeps it in _currView, while openBack and closeBack move the
 * bars. Bottom clips take a touch lock, and onBottomActionPlayEndEvent gives it back, registers
 * the screen for the tutorial and, after a battle, reopens the fight-mode page. Taps for the
 * legion view first ask the server for the player's state.
 */
#include "Classes/base/RkMainUI.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkJsonData.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/base/RkAssetName.h"
#include "Classes/base/RkWidgetLevelBox.h"
#include "Classes/data/RkBuildingData.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkModuelData.h"
#include "Classes/data/RkUserBuild.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkBattleHttpData.h"
#include "Classes/framework/RkDialogBase.h"
#include "Classes/framework/RkNetWorkScene.h"
#include "Classes/framework/RkViewBase.h"
#include "Classes/framework/RkViewWaiting.h"
#include "Classes/framework/RkWebView.h"
#include "Classes/framework/RkWidgetPromptTip.h"
#include "Classes/tutorial/RkInductionData.h"
#include "engine/Log.h"
#include "engine/Timeline.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace {
RkMainUI* s_currMainUI = nullptr;

// The string is built on first use and shared by all screens. The history button reads it at the
// tap, so a new address counts from the next tap on.
std::string& historyPageAddress() {
    static std::string address = "https://www.example.com/base/history.html";
    return address;
}

const float kOpenDelay = 0.8f;

// The label's text key and the player's building key are separate because they can differ: the
// history row is spelled HOSTORY in one and HISTORY in the other.
struct BuildingTitle {
    const char* node;
    const char* titleKey;
    const char* buildingKey;
};

const BuildingTitle kBuildingTitles[] = {
    {"TextHeadquarters", "BUILDING_HEADQUARTERS", "BUILDING_HEADQUARTERS"},
    {"TextBuildHostory", "BUILDING_HOSTORY", "BUILDING_HISTORY"},
    {"TextBuildHospital", "BUILDING_HOSPITAL", "BUILDING_HOSPITAL"},
    {"TextBuildArmament", "BUILDING_WEAPON", "BUILDING_WEAPON"},
    {"TextBuildFactory", "BUILDING_GUNNERY_AND_TANK", "BUILDING_GUNNERY_AND_TANK"},
    {"TextBuildSkill", "BUILDING_SKILL", "BUILDING_SKILL"},
    {"TextBuildSoldier", "BUILDING_SOLDIER", "BUILDING_SOLDIER"},
    {"TextBuildSuper", "BUILDING_SUPER", "BUILDING_SUPER"},
};

// checkNewInfoForBuilding wants all of these nodes present before it sets a mark, so a name added
// here that the layout lacks would freeze the whole group.
const char* const kBuildingMarks[] = {"imgArmamentNewInfoMark", "imgSoldierNewInfoMark",
                                      "imgFactoryNewInfoMark", "imgSuperNewInfoMark",
                                      "imgSkillNewInfoMark"};

const char* const kTipNodes[] = {"GAME_PEOPLES", "GAME_AMMOS", "GAME_OIL", "GAME_MEDAL",
                                 "GAME_MONEY"};

RkUserData* user() {
    return RkUserData::getRkUserData();
}
}  // namespace

RkMainUI* RkMainUI::create() {
    return engine::createWithInit<RkMainUI>();
}

RkMainUI* RkMainUI::getCurrMainUI() {
    return s_currMainUI;
}

RkMainUI::RkMainUI() {
    setJsonName("LayerMainUI.csb");
    setUIName("MainUI");
    s_currMainUI = this;
    _reply.subscribe(this, &RkMainUI::onNetCallEvent, "home");
}

RkMainUI::~RkMainUI() {
    releaseDataEvents();
    for (RkDataPropertyTemplate<int>* counter : _rolling) counter->utilRelease();
    _rolling.clear();
    // A new screen may be constructed before the old one is destroyed. The pointer then already
    // names the new one, and the old destructor must leave it alone.
    if (s_currMainUI == this) s_currMainUI = nullptr;
    _reply.drop();
    if (_bottomTimeline) _bottomTimeline->clearLastFrameCallback();
}

void RkMainUI::cleanup() {
    _reply.drop();
    if (_bottomTimeline) _bottomTimeline->clearLastFrameCallback();
    // With the callback cleared, no clip end can give the lock back any more, so a lock still held
    // is released here. Without one held the call does nothing.
    releaseBottomLock();
    RkUILayout::cleanup();
}

void RkMainUI::setHistoryPageAddress(const std::string& address) {
    historyPageAddress() = address;
}

const std::string& RkMainUI::getHistoryPageAddress() {
    return historyPageAddress();
}

const std::vector<engine::Vec2>& RkMainUI::walkPath() {
    static const std::vector<engine::Vec2> path = {
        {1924, 1351}, {2148, 1041}, {2409, 245}, {2250, -64}, {2578, -64},
        {2670, 83},   {3038, 435},  {4205, 439}, {4585, 840}, {4605, 1378},
        {763, 1418},  {634, 844},   {1230, 595}, {2449, 131}, {2249, 728}};
    return path;
}

const std::vector<std::pair<engine::Vec2, int>>& RkMainUI::walkers() {
    static const std::vector<std::pair<engine::Vec2, int>> list = {
        {{2300, -64}, 4}, {{1262, 550}, 12}, {{2370, 951}, 1}, {{3296, 569}, 6}};
    return list;
}

// Several buildings have two buttons that share code and view and differ only in the analytics id.
// The last field sets whether the lock is checked before the open view, as onClickBuilding shows.
// The code is the number passed to isUnLockBuild.
const std::vector<RkMainUI::BuildingButton>& RkMainUI::buildingButtons() {
    static const std::vector<BuildingButton> buttons = {
        {"btnArmament", 4, RkMainUIViewKind::Weapon, "button_100001", false},
        {"btnBuildArmament", 4, RkMainUIViewKind::Weapon, "button_100002", false},
        {"btnSoldier", 3, RkMainUIViewKind::ArmyCamp, "button_100003", false},
        {"btnBuildSoldier", 3, RkMainUIViewKind::ArmyCamp, "button_100004", false},
        {"btnSkill", 6, RkMainUIViewKind::Skill, "button_100011", true},
        {"btnBuildSkill", 6, RkMainUIViewKind::Skill, "button_100012", true},
        {"btnSuper", 2, RkMainUIViewKind::Super, "button_100014", true},
        {"btnBuildSuper", 2, RkMainUIViewKind::Super, "button_100015", true},
        {"btnBuildHospital", 7, RkMainUIViewKind::Hospital, "button_100016", false},
        {"btnBuildHostory", 8, RkMainUIViewKind::Hostory, "button_100017", false},
        {"btnHeadquarters", 1, RkMainUIViewKind::Headquarters, "button_100018", false},
    };
    return buttons;
}

// ---- building the screen ----

void RkMainUI::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    // The opening clip's lock: released when the first menu-bar clip ends.
    takeBottomLock();
    removeInductionUI(this);

    _topTimeline = engine::RefPtr<engine::Timeline>(engine::Timeline::create("LayerMainUITop.csb"));
    _bottomTimeline =
        engine::RefPtr<engine::Timeline>(engine::Timeline::create("LayerMainUIBottom.csb"));
    // Set before a clip is started, because playBottomRange passes no callback of its own; without
    // this one its end would go unnoticed and touch would stay locked.
    _bottomTimeline->setLastFrameCallback([this] { onBottomActionPlayEndEvent(); });
    root->runAction(_topTimeline.get());
    root->runAction(_bottomTimeline.get());

    if (isPlayOpen) {
        // Touch stays locked through the 0.8 seconds of waiting as well as the clip, since the
        // lock was taken at the top of this method.
        scheduleOnce([this](float seconds) { playOpen(seconds); }, kOpenDelay, "open_top");
    } else {
        // Coming from a battle, the bars jump to their end frames. The short bottom range still
        // finishes through the last-frame callback, which is what releases the lock and leads on
        // to reopenFightMode.
        _topTimeline->playRange(300, 301, false);
        playBottomRange(190, 191);
    }
    RkUtility::playEffect("menu");
    _isMenuShown = true;

    setUpMap();
    bindEvent();
    // Fills the labels once from stored values, as the subscriptions made next report only later
    // changes. The marks for gifts, sign-in and buildings are not part of it and come from
    // checkNewInfo.
    loadData();
    bindDataEvents();
    checkNewInfo();
    _viewNode = findChildByName("nodeTop", "nodeView", nullptr);
    if (!_viewNode)
        engine::log("home: no \"nodeView\" under \"nodeTop\"; views open on the screen");
    RkUtility::playBackgroundMusic("ui_bg");
    reloadBuildingTitles();
}

void RkMainUI::playOpen(float /*seconds*/) {
    _topTimeline->play("open_2", false);
    playBottom("open");
}

void RkMainUI::setUpMap() {
    auto* map = dynamic_cast<engine::ui::ScrollView*>(findInChildByName("svMap"));
    if (!map) {
        engine::log("home: no base map \"svMap\"");
        return;
    }
    map->setTouchEnabled(true);
    map->setContentSize(engine::Size(1139, 640));
    map->setBackgroundScale9Enabled(true);
    map->setBounceEnabled(false);
    map->setInnerContainerSize(engine::Size(4480, 1310));
    if (engine::Node* picture = findInChildByName(map, "Image_1")) picture->setPosition(0, 0);
    // The percentages are taken over the scrollable rest, so the inner size has to be set first.
    // Across, 4480 - 1139 = 3341 remain and 90 percent is about 3007; in height, 1310 - 640 = 670
    // remain and 20 percent is 134.
    map->jumpToPercentHorizontal(90);
    map->jumpToPercentVertical(20);
}

void RkMainUI::bindEvent() {
    using engine::ui::TouchEventType;
    // Wraps an action so that it runs only when a touch ends on the button, after the click sound.
    // The sound comes before the action's own check for an open view, so a tap that opens nothing
    // is still heard.
    auto soundThen = [](std::function<void()> action) {
        return [action](engine::Ref*, TouchEventType type) {
            if (type != TouchEventType::Ended) return;
            RkUtility::playEffect("button");
            action();
        };
    };

    bindWidget("imgRole", soundThen([] {
                   RkWebView::OpenUrl(RkBattleHttpData::getHttpData()->getPandect());
               }));
    // The resources without a view of their own bring nothing out.
    for (const char* name : {"btnAddAmmos", "btnAddOil", "btnAddExploit"}) {
        std::string node = name;
        bindButton(node,
                   soundThen([node] { engine::log("home: no view opens for %s", node.c_str()); }));
    }
    // The open view is checked here because openShop does not do it: openKind would replace that
    // view with the shop.
    bindButton("btnAddDiamond", soundThen([this] {
                   if (!_currView) openShop(false);
               }));
    bindButton("btnShopping", soundThen([this] {
                   if (_currView) return;
                   openShop(true);
                   sendAnalytics("button_100031");
               }));
    bindButton("btnBack",
               [this](engine::Ref* sender, TouchEventType type) { onClickBack(sender, type); });
    bindButton("btnBuildFactory", [](engine::Ref*, TouchEventType) {});
    bindButton("btnActivity", soundThen([this] { openDialog(RkMainUIDialogKind::ActivityGift); }));
    bindButton("btnGift", soundThen([this] { openDialog(RkMainUIDialogKind::PrivilegeGift); }));
    bindButton("btnSign", soundThen([this] {
                   if (_currView) return;
                   openDialog(RkMainUIDialogKind::SignIn);
                   sendAnalytics("button_100024");
               }));
    bindButton("btnMsg", soundThen([] {
                   RkJniHelper::getHelper()->startFeedbackActivity();
                   RkJniHelper::getHelper()->startFacebookActivity();
               }));
    bindButton("btnMenu", [this](engine::Ref*, TouchEventType type) {
        if (type == TouchEventType::Ended && !_currView) changeMenu();
    });
    bindButton("btnBattle",
               [this](engine::Ref* sender, TouchEventType type) { onClickBattle(sender, type); });
    bindButton("btnFactory",
               [this](engine::Ref* sender, TouchEventType type) { onClickFactory(sender, type); });
    bindButton("btnBuildPVPMapEditSelect", [this](engine::Ref*, TouchEventType type) {
        if (type == TouchEventType::Ended && !_currView) netGetUserLegionState();
    });
    bindButton("btnBuildPropaganda", [this](engine::Ref*, TouchEventType type) {
        if (type == TouchEventType::Ended && !_currView) openProjectProduction();
    });
    bindButton("btnBuildHistory", [](engine::Ref*, TouchEventType type) {
        if (type == TouchEventType::Ended) RkWebView::OpenUrl(historyPageAddress());
    });
    for (const char* name : kTipNodes) {
        bindWidget(name,
                   [this](engine::Ref* sender, TouchEventType type) { onClickTip(sender, type); });
    }
    bindWidget("bottomFunBackground", nullptr);  // blocks the touches under the bar
    for (const BuildingButton& button : buildingButtons()) {
        // The row is captured by reference, which holds because buildingButtons returns a static
        // list that is never changed after it is built.
        bindButton(button.node, [this, &button](engine::Ref*, TouchEventType type) {
            onClickBuilding(button, type);
        });
    }
}

// ---- taps ----

void RkMainUI::onClickBack(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    closeUICallBack();
}

// Decides between a lock notice, a view and nothing. With a view open, a tap on a locked skill
// building (lockFirst true) still shows the notice, while one on a locked weapon building
// (lockFirst false) ends silently. An unlocked building opens its view only when no other is open.
void RkMainUI::onClickBuilding(const BuildingButton& button, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    if (!button.lockFirst && _currView) return;
    if (!user()->isUnLockBuild(button.code)) {
        showLockNotice(button.code);
        return;
    }
    if (_currView) return;
    openKind(button.view);
    sendAnalytics(button.analytics);
}

void RkMainUI::onClickFactory(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    // Building code 9 has no building: its lock is the first building row's.
    if (!user()->isUnLockBuild(9)) {
        showLockNotice(9);
        return;
    }
    if (_currView) return;
    // Opens nothing by itself. The reply's state later decides between the legion dialog, a notice
    // and the legion view.
    netGetUserLegionState();
    sendAnalytics("button_100007");
}

void RkMainUI::onClickBattle(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button");
    // The fight-mode page opens even over another view, which it replaces.
    openKind(RkMainUIViewKind::FightMode);
    sendAnalytics("button_100032");
}

// Takes each touch phase, not only the end, and hands showTips the tip from the previous call.
// Whatever comes back replaces it, so _tip is the link between the phases of one touch.
void RkMainUI::onClickTip(engine::Ref* sender, engine::ui::TouchEventType type) {
    _tip = engine::RefPtr<RkWidgetPromptTip>(RkUtility::showTips(sender, type, _tip.get()));
}

// Finds the text in steps: the code gives a key, the key a building row, the row's lock_id a
// module, and the module's description is shown. A missing row or module ends in a log line
// without a notice.
void RkMainUI::showLockNotice(int code) {
    const std::string key = RkConfigData::getRkBuildingTypeToString(code);
    // A prefix lookup: an empty key takes the first building row.
    RkBuildingTemplate* row =
        RkBuildingData::getRkBuildingData()->getBuilds().getByAttNameAndValue("name", key);
    RkModuelItem* module =
        row ? RkModuelData::getRkModuelData()->getParent(row->lock_id.get()) : nullptr;
    if (!module) {
        engine::log("home: building %d is locked by no known module", code);
        return;
    }
    RkScreenReply::showNotice(module->desc.getString(), false, 0);
}

void RkMainUI::sendAnalytics(const char* id) {
    RkJniHelper::getHelper()->GameEvent(id, "click:1");
}

// ---- views ----

bool RkMainUI::openViewHeadquarters() {
    // This opener and the ones below return what openKind returns: false when no view could be
    // made. They do not look at _currView, so calling one while a view is open replaces that view;
    // callers that must not do so check first.
    return openKind(RkMainUIViewKind::Headquarters);
}
bool RkMainUI::openSuper() {
    return openKind(RkMainUIViewKind::Super);
}
bool RkMainUI::openArmyCamp() {
    return openKind(RkMainUIViewKind::ArmyCamp);
}
bool RkMainUI::openWeapon() {
    return openKind(RkMainUIViewKind::Weapon);
}
bool RkMainUI::openSkill() {
    return openKind(RkMainUIViewKind::Skill);
}
bool RkMainUI::openHospital() {
    return openKind(RkMainUIViewKind::Hospital);
}
bool RkMainUI::openHostory() {
    return openKind(RkMainUIViewKind::Hostory);
}
bool RkMainUI::openShop(bool isShop) {
    return openKind(RkMainUIViewKind::Shop, isShop);
}
bool RkMainUI::openProjectProduction() {
    return openKind(RkMainUIViewKind::ProjectProduction);
}
bool RkMainUI::openLegion() {
    return openKind(RkMainUIViewKind::Legion);
}

void RkMainUI::openDialog(RkMainUIDialogKind kind) {
    // Unlike openKind, a dialog never replaces a view; the request is dropped while one is open.
    if (_currView) return;
    if (RkDialogBase* dialog = RkMainUIOpeners::createDialog(kind)) {
        dialog->loadJsonWithUI();
        RkDialogBase::showDialog(dialog, this);
    }
}

bool RkMainUI::openKind(RkMainUIViewKind kind, bool isShop) {
    // Made first: without a view the back bar stays where it is.
    RkViewBase* view = RkMainUIOpeners::createView(kind, isShop);
    if (!view) return false;
    openBack();
    showView(view, kind);
    return true;
}

void RkMainUI::showView(RkViewBase* view, RkMainUIViewKind kind) {
    if (_currView) {
        // Replaced, not left behind where nothing could close it.
        engine::log("home: the %s view replaces the open view",
                    RkMainUIOpeners::kindName(kind).c_str());
        // The replaced view is not asked through onCloseView, so it cannot refuse as it can on the
        // back button. _currView still holds a reference here and lets go of it in the assignment
        // below.
        _currView->removeFromParent(true);
    }
    _currView = engine::RefPtr<RkViewBase>(view);
    // The kind is carried over by its number, so both enums must give the same view the same
    // value. It is set before the view loads, which lets the loading code read it.
    view->viewType.set(static_cast<RkViewBaseType>(static_cast<int>(kind)));
    (_viewNode ? _viewNode : this)->addChild(view);
    view->loadJsonWithUI();
}

// Repeats the steps of openKind instead of calling it, because autoOpen must be cleared between
// creating the page and loading it.
void RkMainUI::reopenFightMode() {
    RkViewBase* page = RkMainUIOpeners::createView(RkMainUIViewKind::FightMode);
    if (!page) return;
    openBack();
    page->autoOpen = false;
    showView(page, RkMainUIViewKind::FightMode);
    RkUserData* data = user();
    // PVP is tested first and wins over the battle mode: with isPVP true and battleMode 1 the page
    // starts Season, not Battle. A mode other than 1 or 2 outside PVP leaves the page open with
    // nothing started.
    if (data->isPVP.get()) {
        RkMainUIOpeners::startFightMode(page, RkFightModeStart::Season);
    } else if (data->battleMode.get() == 1) {
        RkMainUIOpeners::startFightMode(page, RkFightModeStart::Battle);
    } else if (data->battleMode.get() == 2) {
        RkMainUIOpeners::startFightMode(page, RkFightModeStart::Teach);
    }
}

// The view has the last word: if onCloseView answers false, both the view and the back bar stay.
// On true the bars return and only this screen's reference is dropped; the method does not detach
// the view itself. With no view open, nothing happens.
void RkMainUI::closeUICallBack() {
    if (_currView && _currView->onCloseView()) {
        closeBack();
        _currView.reset();
    }
}

// ---- menu bar and back bar ----

bool RkMainUI::topStandsAt(int a, int b) const {
    // Without a timeline the frame is -1, which matches none of the frames the callers pass. The
    // comparison is exact, so a clip caught halfway does not count as standing there and the
    // caller starts its own clip.
    const int frame = _topTimeline ? _topTimeline->currentFrame() : -1;
    return frame == a || frame == b;
}

void RkMainUI::openBack() {
    removeInductionUI(this);
    if (_topTimeline && !topStandsAt(30, 150)) _topTimeline->play("back_open", false);
    if (_isMenuShown) {
        // The flag changes before the clip starts because the clip's end reads it to pick the
        // screen's name, and a missing clip ends at once. If the menu is already hidden, as when
        // one view replaces another, the bottom clip is not played again.
        _isMenuShown = false;
        playBottom("btn_menu_close");
    }
    RkUtility::playEffect("menu");
}

void RkMainUI::closeBack() {
    removeInductionUI(this);
    // Frames 90 and 210 count as already closed, as 30 and 150 count as already open in openBack,
    // so a repeated call does not replay the clip.
    if (_topTimeline && !topStandsAt(90, 210)) _topTimeline->play("back_close", false);
    if (!_isMenuShown) {
        _isMenuShown = true;
        playBottom("btn_menu_open");
    }
    RkUtility::playEffect("menu");
}

void RkMainUI::changeMenu() {
    RkUtility::playEffect("menu");
    // Flipped first, so both clips below are chosen by the state being entered: a shown menu
    // becomes false and plays close_2 and close.
    _isMenuShown = !_isMenuShown;
    if (_topTimeline) _topTimeline->play(_isMenuShown ? "open_2" : "close_2", false);
    playBottom(_isMenuShown ? "open" : "close");
}

// The flag keeps lockTouch and unlockTouch in pairs however many clips ask. During the opening,
// the after-load step takes the lock, playBottom asks again and returns early, and the clip's end
// releases it once.
void RkMainUI::takeBottomLock() {
    if (_bottomLockHeld) return;
    _bottomLockHeld = true;
    lockTouch(false);
}

void RkMainUI::releaseBottomLock() {
    if (!_bottomLockHeld) return;
    _bottomLockHeld = false;
    unlockTouch();
}

void RkMainUI::playBottom(const std::string& clip) {
    if (!_bottomTimeline) return;
    // Has to come before the clip starts. Taken afterwards, the lock would miss the end of a
    // missing clip and nothing would give it back.
    takeBottomLock();
    // A missing clip ends at once, which gives the lock back.
    engine::Timeline::playOnceThen(_bottomTimeline.get(), clip,
                                   [this] { onBottomActionPlayEndEvent(); });
}

void RkMainUI::playBottomRange(int start, int end) {
    if (!_bottomTimeline) return;
    takeBottomLock();
    _bottomTimeline->playRange(start, end, false);
}

// Runs at the end of each bottom clip, so its one-time steps are guarded by flags. A hidden menu
// makes the screen register as MainUI_Back, a shown one as MainUI.
void RkMainUI::onBottomActionPlayEndEvent() {
    // Out of the registry under the old name before it changes, so no
    // entry is left behind under a name the screen no longer has.
    removeInductionUI(this);
    setUIName(_isMenuShown ? "MainUI" : "MainUI_Back");
    addInductionUI(this);
    // The check follows the registration, so the tutorial finds the screen under its new name.
    RkInductionData::getRkInductionData()->checkInductions();
    releaseBottomLock();

    if (!_roleManager && !_walkersAsked) {
        // Marked before the map is looked up: if the map is missing or no layer comes back, later
        // clip ends do not try again.
        _walkersAsked = true;
        if (engine::Node* map = findInChildByName("svMap")) {
            _roleManager = RkMainUIOpeners::buildWalkerLayer(map, walkPath(), walkers());
        }
    }
    // After a battle the short range ends here first, and reopenFightMode starts btn_menu_close.
    // That clip's end arrives with the flag already false and passes by; otherwise the page would
    // be opened again and again.
    if (_isFirstBottomEnd) {
        // Cleared first: the page's own menu-bar clip ends here again.
        _isFirstBottomEnd = false;
        // The report belongs to the return from a battle only; asking for
        // it makes it, so it is asked for on that road alone.
        if (!isPlayOpen && !RkMainUIOpeners::isBattleReportOpen()) reopenFightMode();
    }
}

// ---- legion state ----

void RkMainUI::netGetUserLegionState() {
    RkNetWorkScene::sendGameMessageAndWait(RkJsonData(), kLegionStateType);
}

void RkMainUI::onNetCallEvent(engine::Ref* event) {
    // Replies to the views' own requests leave their waiting indicator up.
    const rapidjson::Document* reply = RkNetWorkScene::getReply(event);
    if (!reply || RkNetWorkScene::getReplyType(*reply) != kLegionStateType) return;
    // Done before the value is read, so a reply that is unreadable or reports a failure also takes
    // the indicator down.
    RkViewWaiting::closeWaiting();
    rapidjson::Document value;
    if (!RkNetWorkScene::getReplyValue(*reply, value)) {
        engine::log("home: the legion state reply has no readable value");
        return;
    }
    if (RkNetWorkScene::getReplyCode(value) == 1) {
        onNetCallGetUserLegionStateEvent(value);
        return;
    }
    RkScreenReply::showNotice(RkNetWorkScene::getReplyText(value, "msg"), false);
}

void RkMainUI::onNetCallGetUserLegionStateEvent(const rapidjson::Value& value) {
    auto stateMember = value.FindMember("state");
    if (stateMember == value.MemberEnd() || !stateMember->value.IsInt()) {
        engine::log("home: the legion state reply has no state");
        return;
    }
    // State 0 offers the legion dialog, with the text in lstOpinion as a notice when there is one;
    // state 1 only shows a notice; state 2 stores the data and opens the view. Other numbers
    // change nothing.
    switch (stateMember->value.GetInt()) {
        case 0: {
            if (RkDialogBase* dialog = RkMainUIOpeners::createDialog(RkMainUIDialogKind::Legion)) {
                dialog->loadJsonWithUI();
                RkDialogBase::showDialog(dialog, this);
            }
            auto opinion = value.FindMember("lstOpinion");
            if (opinion != value.MemberEnd() && opinion->value.IsString()) {
                RkScreenReply::showNotice(opinion->value.GetString(), false);
            }
            break;
        }
        case 1:
            RkScreenReply::showNotice("MSG_LEGION_APPROVALING", true);
            break;
        case 2: {
            // Stored before the check for an open view, so the player's legion data is up to date
            // even when the legion view is not opened. The position is set after it and therefore
            // has the final say.
            user()->saveLegionData(value);
            // The position can change outside the game (a legion made on
            // the web page), so the reply's word is taken over.
            auto position = value.FindMember("position");
            if (position != value.MemberEnd() && position->value.IsInt()) {
                user()->legion.set(position->value.GetInt());
            }
            // A view opened while the question was out stays the open one.
            if (_currView) {
                engine::log("home: the legion view waits; another view is open");
                break;
            }
            openLegion();
            break;
        }
        default:
            break;
    }
}

// ---- numbers, marks and titles ----

void RkMainUI::loadData() {
    // A null event makes the handlers show the stored values, so the same methods serve the first
    // fill and later changes.
    onPeopleChange(nullptr);
    onAmmosChange(nullptr);
    onOilChange(nullptr);
    onMedalChange(nullptr);
    onDiamondChange(nullptr);
    onResChange(nullptr);
    onLevelChange(nullptr);
    onNameChange(nullptr);
}

void RkMainUI::bindDataEvents() {
    RkUserData* data = user();
    // Each source is kept with the handle it returned, since releaseDataEvents needs both to
    // detach. A subscription made without this helper would outlast the screen.
    auto keep = [this](RkEventHandlerBase& source, void (RkMainUI::*handler)(engine::Ref*)) {
        _dataEvents.emplace_back(&source, source.addEvent(this, handler));
    };
    keep(data->curr_peoples.getEventHandler(), &RkMainUI::onPeopleChange);
    // The label shows current and maximum together, so a change of either one redraws it.
    keep(data->peoples_max.getEventHandler(), &RkMainUI::onPeopleChange);
    keep(data->curr_ammos.getEventHandler(), &RkMainUI::onAmmosChange);
    keep(data->curr_oil.getEventHandler(), &RkMainUI::onOilChange);
    keep(data->medal.getEventHandler(), &RkMainUI::onMedalChange);
    keep(data->diamond.getEventHandler(), &RkMainUI::onDiamondChange);
    keep(data->res.getEventHandler(), &RkMainUI::onResChange);
    keep(data->level.getEventHandler(), &RkMainUI::onLevelChange);
    keep(data->name.getEventHandler(), &RkMainUI::onNameChange);
    keep(data->activityGiftStateChangeEvent, &RkMainUI::onActivityGiftChange);
    keep(data->privilegeGiftStateChangeEvent, &RkMainUI::onPrivilegeGiftChange);
    keep(data->signInStateChangeEvent, &RkMainUI::onSignInChange);
    keep(data->buildingLevelChangeEvent, &RkMainUI::onBuildingLevelChange);
    keep(data->buildingStateChangeEvent, &RkMainUI::onBuildingStateChange);
    keep(data->gunnerys.getAddedEvent(), &RkMainUI::onArmyListChange);
    keep(data->gunnerys.getRemovedEvent(), &RkMainUI::onArmyListChange);
    keep(data->tanks.getAddedEvent(), &RkMainUI::onArmyListChange);
    keep(data->tanks.getRemovedEvent(), &RkMainUI::onArmyListChange);
    keep(data->super.getAddedEvent(), &RkMainUI::onArmyListChange);
    keep(data->super.getRemovedEvent(), &RkMainUI::onArmyListChange);

    for (RkDataPropertyTemplate<int>* counter :
         {&data->curr_peoples, &data->curr_ammos, &data->curr_oil, &data->medal, &data->diamond}) {
        // A counter that already has a util is left as it is and not recorded. The destructor thus
        // releases only the ones created for this screen.
        if (counter->hasUtil()) continue;
        counter->createUtil(this);
        if (counter->hasUtil()) _rolling.push_back(counter);
    }
}

void RkMainUI::releaseDataEvents() {
    // The sources live in the player store; nothing to detach once it went.
    if (RkUserData::peekRkUserData()) {
        for (auto& [source, handle] : _dataEvents) source->removeEvent(handle);
    }
    // Cleared in both cases, so a second call finds nothing left to detach.
    _dataEvents.clear();
}

// Shows the value a step event carries and otherwise the fallback, which the callers read from the
// player store. With 150 oil stored, an event carrying 120 shows 120, and a null event shows 150.
void RkMainUI::showCounter(const std::string& node, engine::Ref* event, int fallback) {
    auto* text = dynamic_cast<engine::ui::Text*>(findInChildByName(node));
    if (!text) return;
    auto* step = dynamic_cast<RkAutoDataEvent<int>*>(event);
    text->setString(std::to_string(step ? step->getValue() : fallback));
}

// Ignores the event because it serves two sources and one value would not tell which half changed.
// With 35 and 60 stored the label reads 35/60.
void RkMainUI::onPeopleChange(engine::Ref* /*event*/) {
    if (auto* text = dynamic_cast<engine::ui::Text*>(findInChildByName("txtPeopleMain"))) {
        text->setString(
            RkString::FormatString("%d/%d", user()->curr_peoples.get(), user()->peoples_max.get()));
    }
}

void RkMainUI::onAmmosChange(engine::Ref* event) {
    showCounter("txtAmmosMain", event, user()->curr_ammos.get());
}

void RkMainUI::onOilChange(engine::Ref* event) {
    showCounter("txtOilMain", event, user()->curr_oil.get());
}

void RkMainUI::onMedalChange(engine::Ref* event) {
    // The number can follow the event's step, while the icon below is chosen by the player store.
    showCounter("txtMedalMain", event, user()->medal.get());
    if (auto* icon = dynamic_cast<engine::ui::ImageView*>(findInChildByName("imgMedal"))) {
        icon->loadTexture(user()->getIconByMedal());
    }
}

void RkMainUI::onDiamondChange(engine::Ref* event) {
    showCounter("txtDiamondMain", event, user()->diamond.get());
}

void RkMainUI::onResChange(engine::Ref* /*event*/) {
    if (auto* portrait = dynamic_cast<engine::ui::ImageView*>(findInChildByName("imgRole"))) {
        portrait->loadTexture(RkAssetName::imageOr(user()->res.getString(), defaultPortrait()));
    }
}

void RkMainUI::onLevelChange(engine::Ref* /*event*/) {
    RkWidgetLevelBox::reloadRoleLevel(findInChildByName("nodeLevel"), user()->level.get());
}

void RkMainUI::onNameChange(engine::Ref* /*event*/) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(findInChildByName("labName"))) {
        label->setScale(0.5f);
        label->setString(user()->name.getString());
    }
}

void RkMainUI::onActivityGiftChange(engine::Ref* /*event*/) {
    setMark("imgActivityNewInfoMark", user()->isHaveCanGetActivityGift());
}

void RkMainUI::onPrivilegeGiftChange(engine::Ref* /*event*/) {
    setMark("imgGiftNewInfoMark", user()->isHaveCanGetPrivilegeGift());
}

void RkMainUI::onSignInChange(engine::Ref* /*event*/) {
    setMark("imgSignNewInfoMark", user()->isHaveCanSignIn());
}

void RkMainUI::onBuildingLevelChange(engine::Ref* /*event*/) {
    // The titles contain the level, so they are rebuilt here; a change of state alone touches only
    // the marks.
    reloadBuildingTitles();
    checkNewInfoForBuilding();
}

void RkMainUI::onBuildingStateChange(engine::Ref* /*event*/) {
    checkNewInfoForBuilding();
}

void RkMainUI::onArmyListChange(engine::Ref* /*event*/) {
    // Gaining or losing a unit can change the remaining factory and super counts, on which two of
    // the building marks depend.
    checkNewInfo();
}

void RkMainUI::setMark(const std::string& node, bool shown) {
    if (engine::Node* mark = findInChildByName(node)) mark->setVisible(shown);
}

void RkMainUI::checkNewInfoForBuilding() {
    for (const char* name : kBuildingMarks) {
        // All or nothing: with one mark node missing, the others keep the visibility they had.
        if (!findInChildByName(name)) return;
    }
    RkUserData* data = user();
    // The numbers are the building codes also used by buildingButtons: 4 weapon, 3 army camp, 2
    // super and 6 skill. Code 5, the factory, has no row there. Three of the marks also light up
    // without a possible upgrade, for soldiers below full strength or for units still to be had.
    setMark("imgArmamentNewInfoMark", data->isCanUpgradeBuilding(4));
    setMark("imgSoldierNewInfoMark",
            data->isCanUpgradeBuilding(3) || data->hasSoldierNotFullPeople());
    setMark("imgFactoryNewInfoMark",
            data->isCanUpgradeBuilding(5) || data->getRemainCanGetFactoryWeaponCount() >= 1);
    setMark("imgSuperNewInfoMark",
            data->isCanUpgradeBuilding(2) || data->getRemainCanGetSuperCount() > 0);
    setMark("imgSkillNewInfoMark", data->isCanUpgradeBuilding(6));
}

void RkMainUI::checkNewInfo() {
    checkNewInfoForBuilding();
    onActivityGiftChange(nullptr);
    onPrivilegeGiftChange(nullptr);
    onSignInChange(nullptr);
}

void RkMainUI::reloadBuildingTitles() {
    RkConfigData* texts = RkConfigData::getRkConfigData();
    for (const BuildingTitle& title : kBuildingTitles) {
        auto* text = dynamic_cast<engine::ui::Text*>(findInChildByName(title.node));
        if (!text) continue;
        // For a building at level 3 whose text is Hospital, the label becomes Hospital(Lv3).
        // Labels the layout lacks were skipped above, so one missing node does not stop the rest.
        RkUserBuild* build = user()->getBuild(title.buildingKey);
        // A building the player file does not hold has no title.
        text->setString(build ? RkString::FormatString("%s(Lv%d)",
                                                       texts->getString(title.titleKey).c_str(),
                                                       build->level.get())
                              : std::string());
    }
}
