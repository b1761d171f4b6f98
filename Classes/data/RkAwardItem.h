#pragma once

#include "Classes/Utility/RkDataPropertyTemplate.h"
#include "Classes/Utility/RkStringStruct.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/data/RkDataObjectBase.h"

// One reward: a type code, the row name or module id it needs, an amount
// drawn once between "min_num" and "max_num", and for heroes the names
// ("name") and portraits ("head"), comma-separated.
class RkAwardItem : public RkDataObjectBase {
public:
    using List = RkVectorDataTemplate<RkAwardItem>;

    // No more tanks than this come from one reward: the amount can come
    // from the server, and each tank is a record of its own.
    static constexpr int kMaxTanksPerAward = 100;

    bool init() override;

    // The drawn amount; drawn on the first call and kept, so a reward shown
    // before it is granted grants what was shown (a drawn 0 included).
    // Bounds with "max_num" below "min_num" draw "min_num".
    int getAwardNum();
    // The amount the server named.
    void setAwardNum(int amount);
    // Grants the reward; with notice, the reward notice is shown too.
    void award(bool notice);

    static void awardAll(const List& list);
    // A new "item" under parent, in parent's own document (the player's
    // when parent is null), with type set, bounds 0 and empty texts. The
    // caller owns the returned row.
    static RkAwardItem* createRkAwardItem(int type, tinyxml2::XMLElement* parent);

    RkDataPropertyTemplate<int> type;
    RkDataPropertyTemplate<RkStringStruct> value;
    RkDataPropertyTemplate<int> min_num;
    RkDataPropertyTemplate<int> max_num;
    RkDataPropertyTemplate<RkStringStruct> head;
    RkDataPropertyTemplate<RkStringStruct> name;

private:
    void awardSupers(int amount, bool notice);
    void awardTanks(int amount, bool notice);
    void awardUnlock(bool notice);

    int _awardNum = 0;
    bool _drawn = false;
};
