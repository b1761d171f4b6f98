/*
 * Starts the game and ties its separate parts together. Launch sets up the display, seeds the
 * random source, installs the hooks and lets the screens register themselves, and then creates and
 * runs the first scene. Two shared pointers give other code the application object and the exit
 * dialog. Key releases end in leave(), which deals with an open web page first and with the exit
 * dialog after that. The destructor takes out the hooks and the unit AI factory again.
 */
#include "Classes/framework/RkApplication.h"

#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkRandomSource.h"
#include "Classes/base/RkMainUIRoleManager.h"
#include "Classes/base/RkViewArmyCamp.h"
#include "Classes/base/RkViewBuildingUpgradeInfo.h"
#include "Classes/base/RkViewHeadquarters.h"
#include "Classes/base/RkViewHospital.h"
#include "Classes/base/RkViewPoliticalDept.h"
#include "Classes/base/RkViewProjectProduction.h"
#include "Classes/base/RkViewStaffDept.h"
#include "Classes/base/RkViewWeapons.h"
#include "Classes/battle/ai/RkBattleUnitAIFactory.h"
#include "Classes/battle/screen/RkViewBattle.h"
#include "Classes/battle/screen/RkViewBattlePause.h"
#include "Classes/battle/screen/RkViewBattleReport.h"
#include "Classes/battle/screen/RkViewBattleResult.h"
#include "Classes/battle/world/RkBattleScenarioCheck.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/data/RkUserHooks.h"
#include "Classes/framework/RkDialogByExit.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/framework/RkNormalScene.h"
#include "Classes/framework/RkViewWaiting.h"
#include "Classes/framework/RkWebView.h"
#include "Classes/online/RkDialogByLegion.h"
#include "Classes/online/RkDialogGiftBase.h"
#include "Classes/online/RkDialogSignIn.h"
#include "Classes/online/RkDialogTempShop.h"
#include "Classes/online/RkViewAchievement.h"
#include "Classes/online/RkViewChatMsg.h"
#include "Classes/online/RkViewFightModeSelect.h"
#include "Classes/online/RkViewLegion.h"
#include "Classes/online/RkViewLogin.h"
#include "Classes/online/RkViewLogo.h"
#include "Classes/online/RkViewPVPEditorMapSelect.h"
#include "Classes/online/RkViewShop.h"
#include "Classes/tutorial/RkDialogByInduction2.h"
#include "Classes/tutorial/RkDialogByScenario.h"
#include "Classes/tutorial/RkInductionData.h"
#include "engine/AudioEngine.h"

namespace {
// Holds the object constructed last; the destructor clears it only when it still points to the
// object being destroyed.
RkApplication* s_application = nullptr;
// While this is set, leave() opens no further dialog. It has to go back to null through
// setDialogExit() when the dialog goes away, or the keys would stop bringing one up.
RkDialogByExit* s_dialogExit = nullptr;
// Above the waiting indicator, which swallows every touch: the player must
// be able to answer the exit dialog while a request is under way.
const int kExitDialogZ = RkViewWaiting::kZOrder + 1;

// What the player record asks of the screens: notices on the running
// scene.
class SceneHooks : public RkUserHooks {
public:
    // With no running scene there is nowhere to show the message, and it is dropped.
    void showBubbleMsg(int type, const std::string& text, bool isKey) override {
        if (RkGameSceneBase* running = RkGameSceneBase::getRuningScene()) {
            running->showBubbleMsg(type, text, isKey);
        }
    }
};

// onLaunch() hands out the address of this object, so it must live as long as the hooks are
// installed; static storage provides that.
SceneHooks s_hooks;
}  // namespace

RkApplication::RkApplication() {
    s_application = this;
}

RkApplication::~RkApplication() {
    // Only the registered object takes the installation down, so destroying an earlier instance
    // leaves the set-up of a later one in place.
    if (s_application == this) {
        s_application = nullptr;
        RkUserHooks::install(nullptr);
        // The factory is removed only if it is still the one onLaunch() put in; another one
        // installed since then stays.
        if (RkUnitAIFactory::get() == &RkBattleUnitAIFactory::getInstance()) {
            RkUnitAIFactory::install(nullptr);
        }
    }
}

RkApplication* RkApplication::getApplication() {
    return s_application;
}
RkDialogByExit* RkApplication::getDialogExit() {
    return s_dialogExit;
}
void RkApplication::setDialogExit(RkDialogByExit* dialog) {
    s_dialogExit = dialog;
}

bool RkApplication::onLaunch() {
    engine::Director& director = engine::Director::getInstance();
    engine::ContextAttributes attributes;
    attributes.red = 8;
    attributes.green = 8;
    attributes.blue = 8;
    attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    director.setContextAttributes(attributes);
    // A view that already exists is kept, and a new one is created only when there is none, with
    // the same attributes the director was given.
    if (!director.displayView()) {
        director.createDisplayView("Rk", attributes);
    }
    // The design size is close to 16:9, as 1139 / 640 is about 1.78.
    director.setDesignResolutionSize(engine::Size(1139.f, 640.f),
                                     engine::ResolutionPolicy::NoBorder);
    // The one seeding of a session; draws never reseed, so they do not fall
    // into short cycles within one second of the clock.
    RkRandomSource::seedFromClock();
    // The hooks and registrations from here down to the AI factory come before the first scene is
    // created, so that scene and the ones it leads to find them in place.
    RkUserHooks::install(&s_hooks);
    RkJniHelper::installNotificationHandler();
    RkBattleScenarioCheck::installOnce();
    RkInductionData::getRkInductionData()->installChecks();
    RkViewLogo::registerWithFirstScene();
    RkViewLogin::registerWithStartScene();
    RkViewLegion::registerWithHome();
    RkViewFightModeSelect::registerWithHome();
    RkViewPVPEditorMapSelect::registerWithLeague();
    RkViewBattle::registerWithHome();
    RkViewBattlePause::registerWithBattle();
    RkViewBattleResult::registerWithWorld();
    RkViewBattleReport::registerWithHome();
    RkViewChatMsg::registerWithJavaBridge();
    RkDialogByLegion::registerWithHome();
    RkMainUIRoleManager::registerWithHome();
    RkViewStaffDept::registerWithHome();
    RkViewPoliticalDept::registerWithHome();
    RkViewWeapons::registerWithHome();
    RkViewProjectProduction::registerWithHome();
    RkViewBuildingUpgradeInfo::registerWithViews();
    RkViewHeadquarters::registerWithHome();
    RkViewArmyCamp::registerWithHome();
    RkViewHospital::registerWithHome();
    RkDialogSignIn::registerWithHome();
    RkViewAchievement::registerWithHome();
    RkDialogGiftBase::registerWithHome();
    RkViewShop::registerWithHome();
    RkDialogTempShop::registerWithQuickShop();
    RkDialogByInduction2::registerWithTutorial();
    RkDialogByScenario::registerWithTutorial();
    RkUnitAIFactory::install(&RkBattleUnitAIFactory::getInstance());

    RkNormalScene* scene = RkNormalScene::create();
    // False reports a launch without a scene. The hooks and the AI factory installed above stay
    // until the destructor removes them.
    if (!scene) {
        return false;
    }
    scene->loadScene();
    director.runWithScene(scene);
    return true;
}

// Both steps are undone in onEnterForeground(), so a change to one handler needs its counterpart
// in the other.
void RkApplication::onEnterBackground() {
    engine::Director::getInstance().stopLoop();
    engine::AudioEngine::getInstance().pauseMusic();
}

void RkApplication::onEnterForeground() {
    engine::Director::getInstance().startLoop();
    engine::AudioEngine::getInstance().resumeMusic();
}

// Both keys take the same path, because leave() does not use the name it is given.
void RkApplication::onKeyReleased(engine::KeyCode keyCode) {
    if (keyCode == engine::KeyCode::Back) {
        leave("KEY_ESCAPE");
    } else if (keyCode == engine::KeyCode::Menu) {
        leave("KEY_MENU");
    }
}

// One call does at most one thing. With a web page open, the first key release closes the page and
// the second brings up the exit dialog; a third does nothing while that dialog is still
// registered.
void RkApplication::leave(const std::string& /*name*/) {
    if (RkWebView::canCloseWebView()) {
        RkWebView::closeWebView();
        return;
    }
    if (s_dialogExit) {
        return;
    }
    RkGameSceneBase* running = RkGameSceneBase::getRuningScene();
    // The dialog needs a running scene as its parent, so without one it is not even created.
    RkDialogByExit* dialog = running ? RkDialogByExit::create() : nullptr;
    if (!dialog) {
        return;
    }
    setDialogExit(dialog);
    // The title is set before the layout is loaded, so code that runs during loading can already
    // read it.
    dialog->title.set(RkConfigData::getRkConfigData()->getString("MSG_EXIT"));
    dialog->loadJsonWithUI();
    running->addChild(dialog, kExitDialogZ);
    dialog->placeAtWindowCentre();
}
