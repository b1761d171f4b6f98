#include "Classes/data/RkLegionData.h"

RkLegionUserTemplate::RkLegionUserTemplate() : legion(nullptr) {}

RkLegionUserTemplate::~RkLegionUserTemplate() {
    setLegion(nullptr);
}

void RkLegionUserTemplate::setLegion(RkLegionTemplate* next) {
    RkLegionTemplate* previous = legion.get();
    if (previous == next) return;
    if (next) next->retain();
    legion.set(next);
    if (previous) previous->release();
}

RkLegionData::RkLegionData() : legion(new RkLegionTemplate()) {}

RkLegionData::~RkLegionData() {
    clearUsers();
    if (legion.get()) legion.get()->release();
}

void RkLegionData::clearUsers() {
    for (RkLegionUserTemplate* user : _members) user->release();
    for (RkLegionUserTemplate* user : _applicants) user->release();
    _members.clear();
    _applicants.clear();
}

void RkLegionData::addMember(RkLegionUserTemplate* member) {
    if (!member) return;
    member->setLegion(legion.get());
    _members.push_back(member);
}

void RkLegionData::addApplicant(RkLegionUserTemplate* applicant) {
    if (applicant) _applicants.push_back(applicant);
}

RkLegionUserTemplate* RkLegionData::getLegionUser(const std::string& id) const {
    for (RkLegionUserTemplate* member : _members) {
        if (member->id.get().text == id) return member;
    }
    return nullptr;
}
