/*
 * Runs a view through its opening, page changes and closing, each driven by a timeline clip whose
 * end callback starts the next step. Input is locked while these clips play, and the view counts
 * its own locks so that an interrupted clip or an early removal gives them back. A page change
 * plays the page-out clip, if there is one, and then the page-in clip. The building-upgrade page
 * is a child view that opens and closes itself and reports back through its close event.
 */
#include "Classes/framework/RkViewBase.h"

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkConfigData.h"
#include "Classes/framework/RkBuildingUpgradePage.h"
#include "Classes/tutorial/RkInductionData.h"
#include "engine/Log.h"
#include "engine/Timeline.h"

RkViewBase::RkViewBase() = default;

RkViewBase::~RkViewBase() {
    // The page's event source holds a handler on this view, which must be gone before the view is.
    if (_buildUpgradePage) {
        _buildUpgradePage->getCloseEventSource().releaseEvent(this);
    }
    releaseAllAnimationLocks();
}

void RkViewBase::cleanup() {
    RkUILayout::cleanup();
    releaseAllAnimationLocks();
}

void RkViewBase::releaseAllAnimationLocks() {
    // The flags go down with the locks; one left set would later release a lock taken for another
    // clip.
    _opening = false;
    _pagingOut = false;
    while (_animLocks > 0) {
        releaseAnimationLock();
    }
}

void RkViewBase::takeAnimationLock() {
    // Counted here as well as in the shared counter, so the view returns just the locks it took.
    ++_animLocks;
    lockTouch(false, 0.6f, "");
}

void RkViewBase::releaseAnimationLock() {
    if (_animLocks <= 0) {
        return;
    }
    --_animLocks;
    unlockTouch(0.f);
}

// The flag lets either the end callback or an interruption release the clip's lock, whichever
// comes first, but not both.
void RkViewBase::releaseAnimationLockOf(bool& held) {
    if (held) {
        held = false;
        releaseAnimationLock();
    }
}

void RkViewBase::playOpening(int clip) {
    // A page-in started while an opening still runs takes over its end
    // callback, so that opening's lock goes here.
    releaseAnimationLockOf(_opening);
    takeAnimationLock();
    // Set before the clip starts, so the flag already stands whenever the end callback runs.
    _opening = true;
    engine::Timeline::playOnceThen(_timeline, getActionName(clip), [this] { onPlayOpenEnd(); });
}

// Clip 0 opens, 1 closes, 2 pages in and 3 pages out. A view type of value 2 opens with
// "view_2_0".
std::string RkViewBase::getActionName(int n) const {
    return RkString::FormatString("view_%d_%d", static_cast<int>(viewType.value), n);
}

void RkViewBase::playAction(const std::string& name) {
    if (_timeline) {
        _timeline->play(name, false);
    }
}

void RkViewBase::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkUILayout::onAfterLoadJsonWithUI(root);
    // The view stays out of the tutorial's list until onPlayOpenEnd adds it, when the opening has
    // finished.
    removeInductionUI(this);
    _timeline = engine::Timeline::create(getJsonName().getString());
    root->runAction(_timeline);
    if (autoOpen) {
        onOpenView();
    }
    loadBuildUpgradeUI();
}

void RkViewBase::onOpenView() {
    playOpening(0);
}

void RkViewBase::onPlayOpenEnd() {
    if (_timeline) {
        // The timeline is shared by all clips, so a callback left in place could run again at the
        // end of a later one.
        _timeline->clearLastFrameCallback();
    }
    addInductionUI(this);
    checkIndcutions(false);
    releaseAnimationLockOf(_opening);
    RkInductionData::getRkInductionData()->checkScenarios();
}

bool RkViewBase::onCloseView() {
    // A close during the open (or page-in) drops that clip's callback, so
    // its lock is released here.
    releaseAnimationLockOf(_opening);
    releaseAnimationLockOf(_pagingOut);
    // This lock has no flag; onPlayCloseEnd releases it, or cleanup if the view is removed before
    // that.
    takeAnimationLock();
    engine::Timeline::playOnceThen(_timeline, getActionName(1), [this] { onPlayCloseEnd(); });
    return true;
}

void RkViewBase::onPlayCloseEnd() {
    if (_timeline) {
        _timeline->clearLastFrameCallback();
    }
    releaseAnimationLock();
    // Listeners are told before the removal, while the view is still in place. The event lives on
    // the stack, so they must not keep its pointer.
    closed.set(true);
    RkAutoDataEvent<RkStringStruct> event(RkStringStruct(getUIName().getString()));
    _closeEvents.raiseEvent(&event);
    removeThis();
}

void RkViewBase::navPage(RkViewBaseType type, bool force) {
    // Asking for the current page only repeats the tutorial check; force plays the page change
    // anyway.
    if (type == viewType.value && !force) {
        checkIndcutions(false);
        return;
    }
    if (viewType.value == RkViewBaseTypeBuildingUpgrade && _buildUpgradePage) {
        // The upgrade page gets the target and closes first. viewType keeps its old value until
        // the close event arrives.
        _buildUpgradePage->page.set(type);
        _buildUpgradePage->close();
        return;
    }
    onNavCloseView(type);
}

void RkViewBase::onNavCloseView(RkViewBaseType type) {
    // A page change during an opening or an earlier page-out takes over the
    // timeline's end callback, so the lock that clip holds is released here.
    releaseAnimationLockOf(_opening);
    releaseAnimationLockOf(_pagingOut);
    // The name is built before viewType changes, because the old page plays out: going from type 2
    // to 5 plays "view_2_3" and then "view_5_2".
    const std::string pageOut = getActionName(3);
    viewType.set(type);
    if (_timeline && _timeline->hasClip(pageOut)) {
        takeAnimationLock();
        _pagingOut = true;
        _timeline->setLastFrameCallback([this] { onNavOpenView(); });
        playAction(pageOut);
    } else {
        onNavOpenView();
    }
}

void RkViewBase::onNavOpenView() {
    if (_timeline) {
        _timeline->clearLastFrameCallback();
    }
    // Released before the branch, since the upgrade path returns without playing a clip of this
    // view.
    releaseAnimationLockOf(_pagingOut);
    if (viewType.value == RkViewBaseTypeBuildingUpgrade) {
        RkBuildingUpgradePage* page = loadBuildUpgradeUI();
        if (!page) {
            engine::log("view %s has no building-upgrade page", getUIName().c_str());
            return;
        }
        page->page.set(RkViewBaseTypeBuildingUpgrade);
        page->open();
        return;
    }
    playOpening(2);
}

void RkViewBase::onClickLookBuilding(engine::Ref* sender, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) {
        return;
    }
    RkUtility::playEffect("button", false);
    navPage(RkViewBaseTypeBuildingUpgrade, false);
    // A sender that is not a button casts to null, which clears the highlight.
    setCurrButton(dynamic_cast<engine::ui::Button*>(sender));
}

void RkViewBase::onBuildUpgradeCloseEvent(engine::Ref* event) {
    auto* pageEvent = dynamic_cast<RkAutoDataEvent<RkViewBaseType>*>(event);
    if (!pageEvent) {
        return;
    }
    viewType.set(pageEvent->getValue());
    // No page-out clip is played here, as the upgrade page has already closed itself.
    onNavOpenView();
}

void RkViewBase::onDialogCloseEvent(engine::Ref* /*event*/) {
    dialogOpen.set(false);
}

RkBuildingUpgradePage* RkViewBase::loadBuildUpgradeUI() {
    // Later calls return the same page, so its close handler is added only once.
    if (_buildUpgradePage) {
        return _buildUpgradePage;
    }
    const std::string key = RkConfigData::getRkBuildingTypeToString(buildingType.value);
    if (key.empty()) {
        return nullptr;
    }
    RkBuildingUpgradePage* page = RkBuildingUpgradePage::createPage();
    if (!page) {
        engine::log("no building-upgrade page is registered for %s", key.c_str());
        return nullptr;
    }
    // The key is set before loading, so the page already has it when its load hook runs.
    page->setBuildingKey(key);
    page->loadJsonWithUI();
    page->getCloseEventSource().addEvent(this, &RkViewBase::onBuildUpgradeCloseEvent);
    addChild(page);
    _buildUpgradePage = page;
    return page;
}
