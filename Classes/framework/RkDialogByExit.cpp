/*
 * Lets the player leave the program or return to the scene behind the dialog. Loading binds the
 * two buttons and sets the title; one handler saves and shuts down, the other takes the dialog
 * away and resumes the scene. The dialog shares one pointer with RkApplication, which both the
 * play handler and the destructor keep from outliving it.
 */
#include "Classes/framework/RkDialogByExit.h"

#include "Classes/Utility/RkJniHelper.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkUserData.h"
#include "Classes/framework/RkApplication.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/ui/Text.h"

RkDialogByExit* RkDialogByExit::create() {
    return engine::createWithInit<RkDialogByExit>();
}

RkDialogByExit::RkDialogByExit() {
    setJsonName("LayerDialogByExit.csb");
}

RkDialogByExit::~RkDialogByExit() {
    // Compared first because the pointer may already be null, or name another exit dialog that
    // must stay registered.
    if (RkApplication::getDialogExit() == this) {
        RkApplication::setDialogExit(nullptr);
    }
}

void RkDialogByExit::onAfterLoadJsonWithUI(engine::ui::Layout* /*root*/) {
    bindButton("btnClose", [this](engine::Ref* s, engine::ui::TouchEventType t) {
        onClickBtnCloseEvent(s, t);
    });
    bindButton("btnPlay",
               [this](engine::Ref* s, engine::ui::TouchEventType t) { onClickBtnPlayEvent(s, t); });
    if (auto* label = dynamic_cast<engine::ui::Text*>(findInChildByName("labTitle"))) {
        label->setString(title.value.text);
    }
}

void RkDialogByExit::onClickBtnCloseEvent(engine::Ref* /*sender*/,
                                          engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) {
        return;
    }
    RkUtility::playEffect("button", false);
    // The save comes before end(), while the program is still running normally.
    RkUserData::getRkUserData()->SaveUserData();
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    if (audio.isMusicPlaying()) {
        audio.stopMusic(true);
    }
    RkJniHelper::removeHelper();
    engine::Director::getInstance().end();
}

void RkDialogByExit::onClickBtnPlayEvent(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) {
        return;
    }
    RkUtility::playEffect("button", false);
    // Cleared ahead of the removal, which may destroy this dialog. For the same reason nothing
    // below removeThis() touches a member.
    RkApplication::setDialogExit(nullptr);
    removeThis();
    if (RkGameSceneBase* running = RkGameSceneBase::getRuningScene()) {
        running->Resume();
    }
}
