/*
 * Keeps one unowned pointer to the registered board; a later registration replaces it and null
 * clears it.
 */
#include "Classes/data/RkWinConditionBoard.h"

namespace {
RkWinConditionBoard* sBoard = nullptr;
}

RkWinConditionBoard* RkWinConditionBoard::getCurrPlayedInfo() {
    return sBoard;
}

void RkWinConditionBoard::setCurrPlayedInfo(RkWinConditionBoard* board) {
    sBoard = board;
}
