#pragma once

#include <string>

#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/framework/RkDialogBase.h"

// The question before a building upgrade ("LayerDialogUpgradeBuildConfirm.csb",
// UI name "DialogUpgradeBuildConfirm"): the next level's description and
// its people, ammunition and oil. One at a time: createDialog gives the
// dialog it made while that one is still held (until OK, cancel or its
// end). The OK and cancel events carry no object.
class RkDialogBuildUpgradeConfirm : public RkDialogBase {
public:
    // The held dialog unchanged, else a new one for the building's name and
    // current level, loaded.
    static RkDialogBuildUpgradeConfirm* createDialog(const std::string& name, int level);
    static RkDialogBuildUpgradeConfirm* getHeldDialog();

    RkDialogBuildUpgradeConfirm();
    ~RkDialogBuildUpgradeConfirm() override;

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;
    virtual void initInfos();
    virtual void onClickOKEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void onClickCancelEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    virtual void bindEvent();

    RkEventHandlerBase& getOKEventSource() { return _okEvents; }
    RkEventHandlerBase& getCancelEventSource() { return _cancelEvents; }

    RkDataPropertyDefaultTemplate<RkStringStruct> name;
    RkDataPropertyDefaultTemplate<int> level{0};

private:
    static RkDialogBuildUpgradeConfirm* create();
    void answer(RkEventHandlerBase& events, engine::ui::TouchEventType type);

    RkEventHandlerBase _okEvents;
    RkEventHandlerBase _cancelEvents;
};
