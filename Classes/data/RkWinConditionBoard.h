#pragma once

class RkBattleResultConditionItem;

// One win-condition line of the battle side panel.
class RkWinConditionLine {
public:
    virtual ~RkWinConditionLine() = default;
    virtual bool isFinish() const = 0;
    virtual void setFinish(int finished) = 0;
};

// The win-condition lines the side panel shows; the open panel registers
// itself and clears the registration when it closes.
class RkWinConditionBoard {
public:
    virtual ~RkWinConditionBoard() = default;
    // The line shown for item; null when the panel shows none for it.
    virtual RkWinConditionLine* getWinConditionItem(RkBattleResultConditionItem* item) = 0;

    // The open panel, or null.
    static RkWinConditionBoard* getCurrPlayedInfo();
    static void setCurrPlayedInfo(RkWinConditionBoard* board);
};
