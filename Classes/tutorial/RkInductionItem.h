#pragma once

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/data/RkDataObjectBase.h"

namespace engine {
class Node;
}
class RkInductionDo;
class RkInductionUnlockItem;
class RkUserStateBase;

// One tutorial step of "xml/induction.xml": its id (also the id of the
// player's record of it and the "lock_id" reported when it is done), its
// condition tree ("unlock", whose "name" is the path of the widget the step
// points at) and its action ("do"). The step owns both; a step without
// either is never possible.
class RkInductionItem : public RkDataObjectBase {
public:
    ~RkInductionItem() override;

    bool init() override;

    RkInductionUnlockItem* getUnlock() const { return _unlock; }
    RkInductionDo* getDo() const { return _do; }
    // The path of the widget the step points at ("Screen/widget/...").
    std::string getTargetPath() const;

    // The record is not done and the condition tree holds.
    bool canDoInduction();
    void doInduction(engine::Node* target);
    // Marks the record done (state 1).
    void completedInduction();

    // The player's record of this id, created with state 0 when missing;
    // null when no player record is loaded.
    RkUserStateBase* getRecord() const;

    RkDataPropertyTemplate<int> id;

protected:
    // Whether the player's record of this step or scene is still 0 and its
    // condition tree holds.
    bool canDo();
    void markDone();

private:
    RkInductionUnlockItem* _unlock = nullptr;
    RkInductionDo* _do = nullptr;
};
