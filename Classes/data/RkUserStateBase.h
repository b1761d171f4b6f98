#pragma once

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/data/RkDataObjectBase.h"

// An id and state record: a module (feature lock) state under `user`/`moduel`
// (0 locked, 1 unlocked, 2 unlocked and obtained) or a tutorial step state
// under `user`/`induction`.
class RkUserStateBase : public RkDataObjectBase {
public:
    bool init() override;

    // A new record appended to the player's module or tutorial-step list
    // (element and added event); null when no player record is loaded.
    static RkUserStateBase* createRkUserModuelState(int state, int id);
    static RkUserStateBase* createRkUserInductionState(int state, int id);

    RkDataPropertyTemplate<int> state;
    RkDataPropertyTemplate<int> id;
};
