/*
 * Keeps an opponent's legion retained for as long as the opponent links to it.
 */
#include "Classes/data/RkPVPLeague.h"

RkPVPLegionPeople::RkPVPLegionPeople() : legion(nullptr) {}

RkPVPLegionPeople::~RkPVPLegionPeople() {
    setLegion(nullptr);
}

void RkPVPLegionPeople::setLegion(RkPVPLegion* next) {
    RkPVPLegion* previous = legion.get();
    if (previous == next) return;
    // Retained before it is stored and the old one released last, so the property does not point
    // at a freed legion.
    if (next) next->retain();
    legion.set(next);
    if (previous) previous->release();
}
