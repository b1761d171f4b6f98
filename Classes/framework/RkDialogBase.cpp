/*
 * Runs a modal dialog from loading to removal. Loading starts the "open" clip and locks input,
 * showDialog() makes the dialog current and attaches it, and close() starts the "close" clip,
 * whose end reports the closing and removes the dialog. The shared current pointer is cleared when
 * closing begins, not when the clip ends. A flag pairs the input lock with a single release,
 * whichever path reaches it first.
 */
#include "Classes/framework/RkDialogBase.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/framework/RkGameSceneBase.h"
#include "Classes/tutorial/RkInductionData.h"
#include "engine/Timeline.h"

namespace {
RkDialogBase* s_currDialog = nullptr;
const int kDialogZ = 1000;
}  // namespace

RkDialogBase::RkDialogBase() = default;

RkDialogBase::~RkDialogBase() {
    _opener.reset();
    if (s_currDialog == this) {
        s_currDialog = nullptr;
    }
    releaseOpenLock();
}

void RkDialogBase::cleanup() {
    RkUILayout::cleanup();
    releaseOpenLock();
}

void RkDialogBase::releaseOpenLock() {
    if (_openLockHeld) {
        // Clearing the flag first makes later calls from the clip's end, onClose(), cleanup() or
        // the destructor do nothing.
        _openLockHeld = false;
        unlockTouch(0.f);
    }
}

RkUILayout* RkDialogBase::getOpenFromUI() const {
    return _opener.get();
}

void RkDialogBase::setOpenFromUI(RkUILayout* layout) {
    _opener = engine::RefPtr<RkUILayout>(layout);
}

RkDialogBase* RkDialogBase::getCurrDialog() {
    return s_currDialog;
}

void RkDialogBase::showDialog(RkDialogBase* dialog, RkUILayout* opener) {
    if (!dialog) {
        return;
    }
    if (opener) {
        RkInductionData::getRkInductionData()->removeUI(opener);
    }
    close();
    s_currDialog = dialog;
    dialog->setOpenFromUI(opener);
    if (RkGameSceneBase* scene = RkGameSceneBase::getNextScene()) {
        scene->addChild(dialog, kDialogZ);
    }
    dialog->placeAtWindowCentre();
}

void RkDialogBase::close() {
    RkDialogBase* dialog = s_currDialog;
    if (!dialog) {
        return;
    }
    if (RkUILayout* opener = dialog->getOpenFromUI()) {
        RkInductionData::getRkInductionData()->addUI(opener);
    }
    // Cleared before the clip starts, so a second close() during the animation finds no dialog and
    // does not restart it.
    s_currDialog = nullptr;
    dialog->onClose();
}

void RkDialogBase::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    _timeline = engine::Timeline::create(getJsonName().getString());
    root->runAction(_timeline);
    removeInductionUI(this);
    lockTouch(false, 0.6f, "");
    // Set before the clip is started, so that onPlayOpenEnd() finds a lock to release even if it
    // runs at once.
    _openLockHeld = true;
    engine::Timeline::playOnceThen(_timeline, "open", [this] { onPlayOpenEnd(); });
    RkInductionData::getRkInductionData()->checkScenarios();
}

void RkDialogBase::onPlayOpenEnd() {
    if (_timeline) {
        _timeline->clearLastFrameCallback();
    }
    RkAutoDataEvent<RkDialogBase*> event(this);
    _openedEvents.raiseEvent(&event);
    addInductionUI(this);
    checkIndcutions(false);
    releaseOpenLock();
}

void RkDialogBase::onClose() {
    // Closing before "open" has ended drops its last-frame callback, so the
    // lock it took is released here.
    releaseOpenLock();
    engine::Timeline::playOnceThen(_timeline, "close", [this] { onPlayCloseEnd(); });
}

void RkDialogBase::onPlayCloseEnd() {
    if (_timeline) {
        _timeline->clearLastFrameCallback();
    }
    RkAutoDataEvent<RkDialogBase*> event(this);
    // Listeners are told before removeThis(), while the dialog they receive is still in place.
    _closedEvents.raiseEvent(&event);
    removeThis();
    if (RkGameSceneBase* scene = RkGameSceneBase::getNextScene()) {
        scene->checkIndcutions(true);
    }
}
