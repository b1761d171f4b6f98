/*
 * Runs the one confirmation dialog shown before a building upgrade. createDialog stores the name
 * and level and then loads the layout, which fills the texts and binds the two buttons. Both
 * buttons end in answer, which raises the matching event, gives up the held place and closes. The
 * held pointer is shared by all calls, so a second request gets the dialog already there.
 */
#include "Classes/base/RkDialogBuildUpgradeConfirm.h"

#include "Classes/Utility/RkUtility.h"
#include "Classes/data/RkBuildingData.h"
#include "engine/ui/Text.h"

namespace {
// Does not own the dialog. It is cleared on an answer and again in the destructor, so it doesn't
// outlive the object it points to.
RkDialogBuildUpgradeConfirm* s_held = nullptr;
}  // namespace

RkDialogBuildUpgradeConfirm* RkDialogBuildUpgradeConfirm::create() {
    return engine::createWithInit<RkDialogBuildUpgradeConfirm>();
}

RkDialogBuildUpgradeConfirm* RkDialogBuildUpgradeConfirm::createDialog(const std::string& name,
                                                                       int level) {
    // While a dialog is held, the name and level passed in are ignored; the caller gets the dialog
    // of the earlier building.
    if (s_held) return s_held;
    RkDialogBuildUpgradeConfirm* dialog = create();
    if (!dialog) return nullptr;
    s_held = dialog;
    // Both values must be set before loading, because initInfos reads them as soon as the layout
    // is there.
    dialog->name.set(RkStringStruct(name));
    dialog->level.set(level);
    dialog->loadJsonWithUI();
    return dialog;
}

RkDialogBuildUpgradeConfirm* RkDialogBuildUpgradeConfirm::getHeldDialog() {
    return s_held;
}

RkDialogBuildUpgradeConfirm::RkDialogBuildUpgradeConfirm() {
    setJsonName("LayerDialogUpgradeBuildConfirm.csb");
    setUIName("DialogUpgradeBuildConfirm");
}

RkDialogBuildUpgradeConfirm::~RkDialogBuildUpgradeConfirm() {
    if (s_held == this) s_held = nullptr;
}

void RkDialogBuildUpgradeConfirm::onAfterLoadJsonWithUI(engine::ui::Layout* root) {
    RkDialogBase::onAfterLoadJsonWithUI(root);
    initInfos();
    bindEvent();
}

void RkDialogBuildUpgradeConfirm::initInfos() {
    RkBuildingTemplate* building =
        RkBuildingData::getRkBuildingData()->getBuilds().getByAttNameAndValue("name",
                                                                              name.get().text);
    if (!building) return;
    // Costs are stored on the level they lead to: a building at level 3 shows the row of level 4.
    // Without such a row the layout's own texts stay.
    RkBuildingLevel* next = building->levels.getByAttNameAndValue("level", level.get() + 1);
    if (!next) return;
    const std::pair<const char*, std::string> texts[] = {
        {"txtDesc", next->upgrade_desc.getString()},
        {"txtPeople", std::to_string(next->upgrade_peoples.get())},
        {"txtAmmo", std::to_string(next->upgrade_ammos.get())},
        {"txtOil", std::to_string(next->upgrade_oil.get())}};
    for (const auto& entry : texts) {
        if (auto* text = findWidget<engine::ui::Text>(entry.first)) text->setString(entry.second);
    }
}

void RkDialogBuildUpgradeConfirm::bindEvent() {
    bindButton("btnOK",
               [this](engine::Ref* s, engine::ui::TouchEventType t) { onClickOKEvent(s, t); });
    bindButton("btnCancel",
               [this](engine::Ref* s, engine::ui::TouchEventType t) { onClickCancelEvent(s, t); });
}

void RkDialogBuildUpgradeConfirm::onClickOKEvent(engine::Ref* /*sender*/,
                                                 engine::ui::TouchEventType type) {
    answer(_okEvents, type);
}

void RkDialogBuildUpgradeConfirm::onClickCancelEvent(engine::Ref* /*sender*/,
                                                     engine::ui::TouchEventType type) {
    answer(_cancelEvents, type);
}

void RkDialogBuildUpgradeConfirm::answer(RkEventHandlerBase& events,
                                         engine::ui::TouchEventType type) {
    // Only the release of the finger counts; the press and move events of the same touch are
    // ignored.
    if (type != engine::ui::TouchEventType::Ended) return;
    RkUtility::playEffect("button", false);
    // Kept alive through the handlers, which may open other screens.
    engine::RefPtr<RkDialogBuildUpgradeConfirm> self(this);
    events.raiseEvent(nullptr);
    // Given up only after the handlers ran, so a createDialog call from inside a handler still
    // returns this dialog.
    if (s_held == this) s_held = nullptr;
    RkDialogBase::close();
}
