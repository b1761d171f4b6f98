#pragma once

#include <vector>

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkDataObjectBase.h"

// One cost or requirement: a resource or reward type code, the row name or
// module id the code needs ("value") and an amount ("num").
class RkConsumeItem : public RkDataObjectBase {
public:
    using List = RkVectorDataTemplate<RkConsumeItem>;

    bool init() override;

    // floor(num x multiplier) in single precision, held within 0 and
    // INT_MAX: a cost is never negative.
    int getNum(float multiplier) const;
    // Whether the player can pay (or meets) this item; false for codes
    // without a cost rule and while no player record is loaded.
    bool canConsume(float multiplier) const;
    // Pays the scaled amount of a resource; other codes pay nothing.
    void comsume(float multiplier) const;
    // Gives the scaled amount of a resource back; other codes do nothing.
    void award(float multiplier) const;

    // Every item is checked; the codes of those that fail are appended to
    // missing in list order.
    static bool canConsumeAll(const List& list, std::vector<int>& missing, float multiplier);
    static bool canConsumeAll(const List& list, float multiplier);
    static void consumeAll(const List& list, float multiplier);
    static void awardAll(const List& list, float multiplier);

    RkDataPropertyTemplate<int> type;
    RkDataPropertyTemplate<RkStringStruct> value;
    RkDataPropertyTemplate<int> num;
};
