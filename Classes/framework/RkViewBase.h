#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/framework/RkUILayout.h"
#include "Classes/framework/RkViewBaseType.h"

namespace engine {
class Timeline;
}
class RkBuildingUpgradePage;

// The base of the full-screen building and menu views.
//
// The view's layout carries the clips "view_<type>_<n>": n 0 open, 1 close,
// 2 page in, 3 page out, where type is the current page (viewType). Loading
// the layout plays the open clip (when autoOpen is set, the default) with
// input locked; when it ends the view joins the tutorial registry, a
// tutorial check runs in the next frame and input is released.
// onCloseView() plays the close clip, raises the close event
// (RkAutoDataEvent<RkStringStruct> with the UI name) and removes the view.
// navPage(type, force) pages out of the current page and into type.
//
// Input is locked while the view opens, pages out, pages in and closes.
// Every lock is paired: a missing open or page-in clip opens at once, a
// close during the open releases the open's lock, and a view destroyed in
// the middle of an animation releases what it still holds.
//
// A building view sets buildingType; page 11 is then the shared
// building-upgrade page, created once by loadBuildUpgradeUI().
class RkViewBase : public RkUILayout {
public:
    RkViewBase();
    ~RkViewBase() override;

    virtual void onPlayOpenEnd();
    virtual void onPlayCloseEnd();
    virtual void onClickLookBuilding(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual bool onCloseView();
    virtual void onNavOpenView();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    // Removal with clean-up stops the timeline, so no animation end will
    // come: the locks the view holds are released here.
    void cleanup() override;

    std::string getActionName(int n) const;
    void playAction(const std::string& name);
    void onOpenView();
    void navPage(RkViewBaseType type, bool force);
    void onBuildUpgradeCloseEvent(engine::Ref* event);
    void onDialogCloseEvent(engine::Ref* event);
    RkBuildingUpgradePage* loadBuildUpgradeUI();

    RkEventHandlerBase& getCloseEventSource() { return _closeEvents; }
    engine::Timeline* getTimeline() const { return _timeline; }
    RkBuildingUpgradePage* getBuildUpgradePage() const { return _buildUpgradePage; }
    bool isAnimating() const { return _animLocks > 0; }

    RkDataPropertyDefaultTemplate<bool> dialogOpen{false};
    RkDataPropertyDefaultTemplate<int> buildingType{0};
    RkDataPropertyDefaultTemplate<bool> closed{false};
    RkDataPropertyDefaultTemplate<RkViewBaseType> viewType{RkViewBaseTypeNone};
    bool autoOpen = true;

private:
    void onNavCloseView(RkViewBaseType type);
    void takeAnimationLock();
    void releaseAnimationLock();
    // Releases the lock the flag stands for, if it is still held.
    void releaseAnimationLockOf(bool& held);
    // Plays clip n of the current page as an opening (open or page-in).
    void playOpening(int clip);
    void releaseAllAnimationLocks();

    RkEventHandlerBase _closeEvents;
    engine::Timeline* _timeline = nullptr;
    RkBuildingUpgradePage* _buildUpgradePage = nullptr;
    int _animLocks = 0;
    bool _opening = false;
    bool _pagingOut = false;
};
