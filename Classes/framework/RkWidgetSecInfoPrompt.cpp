/*
 * Takes a prompt through opening, waiting and closing. open() and close() each start a timeline
 * clip, and the clip's end callback does the next step: onOpenEnd() sets the closing timer,
 * onCloseEnd() removes the prompt. A modal prompt holds a touch lock while a clip plays, and
 * _locked records it. The type must be set before loading, which chooses the visible controls and
 * already starts the opening.
 */
#include "Classes/framework/RkWidgetSecInfoPrompt.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "engine/Timeline.h"
#include "engine/ui/Text.h"

namespace {
const int kPromptZ = 400000;
const char* const kAutoCloseKey = "RkWidgetSecInfoPrompt.autoClose";
}  // namespace

RkWidgetSecInfoPrompt* RkWidgetSecInfoPrompt::create(RkSecInfoPromptType type) {
    RkWidgetSecInfoPrompt* prompt = engine::createWithInit<RkWidgetSecInfoPrompt>();
    if (prompt) {
        prompt->promptType.set(type);
    }
    return prompt;
}

RkWidgetSecInfoPrompt::RkWidgetSecInfoPrompt() {
    setJsonName("LayerSecInfoPrompt.csb");
    setUIName("Prompt");
}

RkWidgetSecInfoPrompt::~RkWidgetSecInfoPrompt() {
    // If the prompt is destroyed in the middle of a clip, the end callback does not release the
    // lock, so it is released here.
    releaseLock();
}

void RkWidgetSecInfoPrompt::showPrompt(const std::string& text) {
    RkGameSceneBase* scene = RkGameSceneBase::getNextScene();
    if (!scene) {
        return;
    }
    auto* prompt = dynamic_cast<RkWidgetSecInfoPrompt*>(scene->childByTag(kPromptTag));
    if (!prompt) {
        prompt = create(RkSecInfoPromptTypeTimed);
        if (!prompt) {
            return;
        }
        prompt->loadJsonWithUI();
        scene->addChild(prompt, kPromptZ, kPromptTag);
    }
    prompt->setContent(text);
    // Loading has already opened a new prompt, so for that one this starts the clip again. For a
    // prompt already on the scene it calls off a running close and starts the waiting time afresh
    // with the new text.
    prompt->open();
}

void RkWidgetSecInfoPrompt::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    const bool modal = promptType.value == RkSecInfoPromptTypeModal;
    for (const char* name : {"btnOK", "btnClose", "panTouch"}) {
        if (engine::Node* node = findInChildByName(name)) {
            node->setVisible(modal);
        }
    }
    bindButton("btnOK", [this](engine::Ref* s, engine::ui::TouchEventType t) { onClickOK(s, t); });
    bindButton("btnClose",
               [this](engine::Ref* s, engine::ui::TouchEventType t) { onClickClose(s, t); });
    // The timeline must exist and run on the root before open() below plays a clip on it.
    _timeline = engine::Timeline::create(getJsonName().getString());
    root->runAction(_timeline);
    addInductionUI(this);
    open();
}

void RkWidgetSecInfoPrompt::setContent(const std::string& text) {
    if (auto* content = dynamic_cast<engine::ui::Text*>(findInChildByName("txtContent"))) {
        content->setString(text);
    }
}

void RkWidgetSecInfoPrompt::beginAnimation() {
    // Closing during the opening finds the lock already held. Taking it twice would leave one
    // behind, because releaseLock() unlocks once.
    if (promptType.value == RkSecInfoPromptTypeModal && !_locked) {
        _locked = true;
        lockTouch(false, 0.6f, "");
    }
}

void RkWidgetSecInfoPrompt::releaseLock() {
    if (_locked) {
        _locked = false;
        unlockTouch(0.f);
    }
}

void RkWidgetSecInfoPrompt::endAnimation() {
    releaseLock();
    checkIndcutions(true);
}

void RkWidgetSecInfoPrompt::open() {
    _closing = false;
    // A timer left from an earlier opening would close the reopened prompt too soon.
    unschedule(kAutoCloseKey);
    beginAnimation();
    engine::Timeline::playOnceThen(_timeline, "open", [this] { onOpenEnd(); });
}

void RkWidgetSecInfoPrompt::onOpenEnd() {
    if (_timeline) {
        _timeline->clearLastFrameCallback();
    }
    endAnimation();
    // A modal prompt takes the same timer path with 1e9 s, over thirty years, so in practice it
    // waits for a button.
    const float wait = promptType.value == RkSecInfoPromptTypeModal ? 1e9f : 2.0f;
    scheduleOnce([this](float) { close(); }, wait, kAutoCloseKey);
}

void RkWidgetSecInfoPrompt::close() {
    // A second tap, or a call while the closing clip plays, must not restart the clip.
    if (_closing) {
        return;
    }
    _closing = true;
    unschedule(kAutoCloseKey);
    beginAnimation();
    engine::Timeline::playOnceThen(_timeline, "close", [this] { onCloseEnd(); });
}

void RkWidgetSecInfoPrompt::onCloseEnd() {
    if (_timeline) {
        _timeline->clearLastFrameCallback();
    }
    endAnimation();
    removeThis();
}

void RkWidgetSecInfoPrompt::onClickOK(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) {
        return;
    }
    RkUtility::playEffect("button", false);
    // Listeners run before the closing starts and receive a null event, so they must not read data
    // from it. The close button raises nothing.
    _okEvents.raiseEvent(nullptr);
    close();
}

void RkWidgetSecInfoPrompt::onClickClose(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) {
        return;
    }
    RkUtility::playEffect("button", false);
    close();
}
