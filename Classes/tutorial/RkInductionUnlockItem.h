#pragma once

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkDataObjectBase.h"

// One node of a tutorial step's or story scene's condition tree: a leaf
// (type 1) tests one fact of the game by its "unlock_type", an inner node is
// true when all (type 2) or any (type 3) of its child elements are. Every
// child element is a condition again, to any depth.
class RkInductionUnlockItem : public RkDataObjectBase {
public:
    enum Type { kLeaf = 1, kAll = 2, kAny = 3 };

    bool init() override;

    // The whole tree under this node; an unknown type is false.
    bool getUnlockState() const;
    // The leaf test of "unlock_type"; unknown kinds are false.
    bool getUnlockNoneState() const;

    // For a step's root also the path of the widget the step points at.
    RkDataPropertyTemplate<RkStringStruct> name;
    RkDataPropertyTemplate<int> type;
    RkDataPropertyTemplate<RkStringStruct> value;
    RkDataPropertyTemplate<int> unlock_type;
    RkVectorDataTemplate<RkInductionUnlockItem> childs;
};
