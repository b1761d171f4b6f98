#pragma once

#include <string>
#include <vector>

#include "Classes/Utility/RkStringStruct.h"
#include "Classes/data/RkEventProperty.h"
#include "engine/Ref.h"

// The player's legion as the legion reply gives it.
class RkLegionTemplate : public engine::Ref {
public:
    RkEventProperty<int> id;
    RkEventProperty<RkStringStruct> name;
    RkEventProperty<RkStringStruct> icon;
    RkEventProperty<RkStringStruct> guildName;
    RkEventProperty<int> guildPlace;
    RkEventProperty<int> totalPlace;
};

// A member of the legion, or someone applying to join it.
class RkLegionUserTemplate : public engine::Ref {
public:
    RkLegionUserTemplate();
    ~RkLegionUserTemplate() override;

    // Members belong to the legion (kept alive while linked); applicants
    // are never linked.
    void setLegion(RkLegionTemplate* legion);
    RkLegionTemplate* getLegion() const { return legion.get(); }

    RkEventProperty<RkStringStruct> id;
    RkEventProperty<RkStringStruct> name;
    RkEventProperty<RkStringStruct> res;
    RkEventProperty<RkLegionTemplate*> legion;
};

// The legion records: the legion itself, its members and its applicants.
class RkLegionData : public engine::Ref {
public:
    RkLegionData();
    ~RkLegionData() override;

    RkLegionTemplate* getLegion() const { return legion.get(); }
    // Empties both lists (a new reply replaces them whole).
    void clearUsers();
    // The list takes over the caller's reference; a member is linked to
    // the legion.
    void addMember(RkLegionUserTemplate* member);
    void addApplicant(RkLegionUserTemplate* applicant);
    // The member whose id equals id exactly; applicants are not searched.
    RkLegionUserTemplate* getLegionUser(const std::string& id) const;
    // Each gives false and changes nothing when the person is not in the
    // list named. A removed or dropped person is released at once.
    bool removeMember(RkLegionUserTemplate* member);
    // The applicant joins the end of the members, linked to the legion.
    bool acceptApplicant(RkLegionUserTemplate* applicant);
    bool dropApplicant(RkLegionUserTemplate* applicant);

    const std::vector<RkLegionUserTemplate*>& getMembers() const { return _members; }
    const std::vector<RkLegionUserTemplate*>& getApplicants() const { return _applicants; }

    RkEventProperty<RkLegionTemplate*> legion;

private:
    std::vector<RkLegionUserTemplate*> _members;
    std::vector<RkLegionUserTemplate*> _applicants;
};
