/*
 * Switches scenes and provides what they have in common: upkeep, notices and tutorial checks. The
 * statics are shared by all scenes, so a change made through one is seen by the others. The
 * can-load flag gates both the per-second user-data reset and the tutorial check; while it is
 * false their timers may fire but do nothing.
 */
#include "Classes/framework/RkGameSceneBase.h"

#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkApplication.h"
#include "Classes/framework/RkWorldBubbleMessage.h"
#include "Classes/tutorial/RkInductionData.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"

namespace {
const int kNoticeListZ = 2000;
const float kFadeSeconds = 0.8f;
const char* const kCheckInductionsKey = "RkGameSceneBase.checkInductions";
}  // namespace

RkGameSceneBase* RkGameSceneBase::s_nextScene = nullptr;
int RkGameSceneBase::s_sceneId = 0;
bool RkGameSceneBase::s_canLoadXML = false;

RkGameSceneBase::RkGameSceneBase() = default;

RkGameSceneBase::~RkGameSceneBase() {
    // The pending check holds a plain this, so it is cancelled before the scene is gone.
    unCheckInductions();
    // The next scene is a plain pointer; never leave it dangling.
    if (s_nextScene == this) {
        s_nextScene = nullptr;
    }
}

void RkGameSceneBase::loadScene() {
    schedule(&RkGameSceneBase::updateTime, 1.0f);
}

void RkGameSceneBase::updateTime(float /*seconds*/) {
    if (s_canLoadXML) {
        RkUserData::getRkUserData()->resetData();
    }
}

void RkGameSceneBase::changeScene(RkGameSceneBase* scene) {
    if (!scene) {
        return;
    }
    // Recorded before loadScene(), so that code run while the scene builds itself already gets it
    // from getNextScene().
    s_nextScene = scene;
    scene->loadScene();
    engine::Director::getInstance().replaceScene(scene, kFadeSeconds);
    engine::KeyListener* listener = engine::KeyListener::create();
    // Captures nothing and looks the application up at each key release, so it holds no pointer
    // that could go stale.
    listener->onReleased = [](engine::KeyCode code) {
        if (RkApplication* app = RkApplication::getApplication()) {
            app->onKeyReleased(code);
        }
    };
    engine::EventDispatcher::getInstance().addKeyListener(listener, scene);
}

RkGameSceneBase* RkGameSceneBase::getRuningScene() {
    return dynamic_cast<RkGameSceneBase*>(engine::Director::getInstance().runningScene());
}

RkGameSceneBase* RkGameSceneBase::getNextScene() {
    // With nothing recorded, the running scene is taken and remembered until changeScene(),
    // resetSceneState() or its destructor replaces or clears it. The result is null when the
    // running scene is not a game scene.
    if (!s_nextScene) {
        s_nextScene = getRuningScene();
    }
    return s_nextScene;
}

int RkGameSceneBase::getSceneId() {
    return s_sceneId;
}
void RkGameSceneBase::setSceneId(int id) {
    s_sceneId = id;
}
bool RkGameSceneBase::getCanLoadXML() {
    return s_canLoadXML;
}
void RkGameSceneBase::setCanLoadXML(bool loaded) {
    s_canLoadXML = loaded;
}

RkWorldBubbleMessage* RkGameSceneBase::getNoticeList() const {
    // Another child may carry the tag; only the notice list counts.
    for (engine::Node* child : children()) {
        if (child->tag() == kNoticeListTag) {
            if (auto* list = dynamic_cast<RkWorldBubbleMessage*>(child)) {
                return list;
            }
        }
    }
    return nullptr;
}

void RkGameSceneBase::showBubbleMsg(int kind, const std::string& text, bool isKey) {
    RkWorldBubbleMessage* list = getNoticeList();
    // The list is made once and found again by tag and type, so later notices go to the same list.
    // If it cannot be created, the notice is dropped.
    if (!list) {
        list = RkWorldBubbleMessage::createWorldBubbleMessage();
        if (!list) {
            return;
        }
        list->setPosition(0.f, 150.f);
        addChild(list, kNoticeListZ, kNoticeListTag);
    }
    list->showMessage(kind, text, isKey);
}

void RkGameSceneBase::checkIndcutions(bool now) {
    if (now) {
        checkInductionsTimer(0.f);
        return;
    }
    scheduleOnce([this](float seconds) { checkInductionsTimer(seconds); }, 0.0001f,
                 kCheckInductionsKey);
}

void RkGameSceneBase::checkInductionsTimer(float /*seconds*/) {
    // A check that comes due while the flag is false is dropped, not put off; somebody has to ask
    // again later.
    if (s_canLoadXML) {
        RkInductionData::getRkInductionData()->checkInductions();
    }
}

void RkGameSceneBase::unCheckInductions() {
    unschedule(kCheckInductionsKey);
}

void RkGameSceneBase::Pause() {}
void RkGameSceneBase::Resume() {}

void RkGameSceneBase::resetSceneState() {
    s_nextScene = nullptr;
    s_sceneId = 0;
    s_canLoadXML = false;
}
