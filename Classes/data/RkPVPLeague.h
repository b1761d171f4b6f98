#pragma once

#include "Classes/Utility/RkStringStruct.h"
#include "Classes/data/RkEventProperty.h"
#include "engine/Ref.h"

// A league season of the league replies.
class RkPVPLeagueSeason : public engine::Ref {
public:
    RkEventProperty<int> seasonId;
    RkEventProperty<RkStringStruct> seasonName;
};

// A war zone.
class RkPVPLeagueZone : public engine::Ref {
public:
    RkEventProperty<int> id;
    RkEventProperty<RkStringStruct> name;
};

// An opponent's legion.
class RkPVPLegion : public engine::Ref {
public:
    RkEventProperty<int> id;
    RkEventProperty<RkStringStruct> legionName;
    RkEventProperty<RkStringStruct> icon;
};

// An opponent player of a ranking or a war zone.
class RkPVPLegionPeople : public engine::Ref {
public:
    RkPVPLegionPeople();
    ~RkPVPLegionPeople() override;

    // Keeps the legion alive while linked.
    void setLegion(RkPVPLegion* legion);
    RkPVPLegion* getLegion() const { return legion.get(); }

    RkEventProperty<RkStringStruct> userId;
    RkEventProperty<RkStringStruct> userName;
    RkEventProperty<int> ranking;
    RkEventProperty<RkStringStruct> peopleIcon;
    RkEventProperty<RkPVPLegion*> legion;
};
