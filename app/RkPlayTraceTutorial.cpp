// The trace's account of the tutorial: each step done, the step a pointer
// shows and each story scene shown.
#include "Classes/data/RkUserData.h"
#include "Classes/data/RkUserStateBase.h"
#include "Classes/tutorial/RkDialogByInduction2.h"
#include "Classes/tutorial/RkDialogByScenario.h"
#include "Classes/tutorial/RkInductionData.h"
#include "Classes/tutorial/RkInductionItem.h"
#include "Classes/tutorial/RkScenarioItem.h"
#include "app/RkPlayTrace.h"

void RkPlayTrace::pollTutorial() {
    // Steps already done when a player record is loaded (a later login)
    // are not news; those done from then on are.
    RkUserData* user = RkUserData::peekRkUserData();
    const void* record = user ? user->getUserElement() : nullptr;
    // With the tutorial off no step can be done; nothing to look at.
    if (record && user->getConfigData("induction") != 0) {
        RkInductionData* tutorial = RkInductionData::getRkInductionData();
        const bool fresh = record != _tutorialRecord;
        if (fresh) {
            _tutorialRecord = record;
            _stepsDone.clear();
        }
        for (const RkInductionItem* step : tutorial->getInductionItems().getRows()) {
            const int id = step->id.get();
            if (_stepsDone.count(id)) continue;
            RkUserStateBase* state = tutorial->getInductionRecord(id, false);
            if (!state || state->state.get() == 0) continue;
            _stepsDone.insert(id);
            if (!fresh) line("tutorial step %d done", id);
        }
    }

    RkDialogByInduction2* pointer = RkDialogByInduction2::getCurrInduction2();
    const RkInductionItem* pointed =
        pointer && !pointer->isClosing() ? pointer->getInductionItem() : nullptr;
    if (pointed && pointed != _pointedStep)
        line("tutorial step %d points at %s", pointed->id.get(), pointed->getTargetPath().c_str());
    _pointedStep = pointed;

    RkDialogByScenario* dialog = RkDialogByScenario::getCurrDialog();
    const RkScenarioItem* scene = dialog ? dialog->getScenario() : nullptr;
    if (scene && scene != _storyShown) line("story %d", scene->id.get());
    _storyShown = scene;
}
