#pragma once

#include <functional>
#include <vector>

#include "Classes/Utility/RkEventHandlerBase.h"
#include "Classes/Utility/RkVectorDataTemplate.h"
#include "Classes/framework/RkUILayout.h"

class RkUserSoldier;
class RkWidgetFightItemBase;

// One grid of the troop selection ("LayerWidgetSoldierFightingList.csb"):
// the cards of one kind four to a row in "svSoldier", at least eight cells
// and whole rows, the cells past the units empty. Every card's selection
// event is passed on through the list's own source unchanged.
class RkWidgetSoldierFightingList : public RkUILayout {
public:
    static constexpr int kPerRow = 4;
    static constexpr int kMinCells = 8;
    static constexpr float kCellWidth = 198.f;
    static constexpr float kCellHeight = 180.f;
    static constexpr float kRowGap = 4.5f;

    static RkWidgetSoldierFightingList* create();
    RkWidgetSoldierFightingList();

    // Each fills the grid once, right after the layout has loaded, and
    // empties the line-up's list of that kind.
    void loadArmyCampDeptSoldierData();
    void loadSuperDeptSoldierData();
    void loadHeavyDeptSoldierData();
    void getCanUseUserSoldiers(std::vector<RkUserSoldier*>& out) const;
    virtual void onSelectedItemEvent(engine::Ref* event);

    // Empties one list of the fighting line-up, the copies' elements too,
    // so the saved record keeps no stale copy.
    template <class T>
    static void emptyLineUpList(RkVectorDataTemplate<T>& list) {
        list.clear();
        if (tinyxml2::XMLElement* element = list.getXmlElement()) element->DeleteChildren();
    }

    RkEventHandlerBase& getSelectEventSource() { return _selectEvents; }

private:
    // Sizes the inner container for cells and places each card in its cell.
    void placeCards(const std::vector<RkWidgetFightItemBase*>& cards,
                    const std::function<RkWidgetFightItemBase*()>& makeEmpty);

    RkEventHandlerBase _selectEvents;
};
