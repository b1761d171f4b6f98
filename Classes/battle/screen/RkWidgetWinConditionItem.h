#pragma once

#include <string>

#include "Classes/data/RkWinConditionBoard.h"
#include "Classes/framework/RkUILayout.h"

class RkBattleResultConditionItem;

// One win line of the side panel: a star, green once the condition is met,
// and the condition's text with its tally where it has one.
class RkWidgetWinConditionItem : public RkUILayout, public RkWinConditionLine {
public:
    static RkWidgetWinConditionItem* create();
    RkWidgetWinConditionItem();

    void onAfterLoadJsonWithUI(engine::ui::Layout* root) override;

    void setCondition(RkBattleResultConditionItem* condition) { _condition = condition; }
    RkBattleResultConditionItem* getCondition() const { return _condition; }

    // RkWinConditionLine
    bool isFinish() const override { return _finish != 0; }
    // Refreshes the text every time, the star when the value changes.
    void setFinish(int finished) override;

    // "desc", or "desc(n/value)" for a tallied condition.
    void updateInfo();
    std::string getShownText() const { return _shown; }

private:
    void updateIcon();

    RkBattleResultConditionItem* _condition = nullptr;
    int _finish = 0;
    std::string _shown;
};
