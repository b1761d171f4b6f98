/*
 * Keeps the legion's people by manual reference counting: each list holds one reference per entry,
 * and a linked member also holds one on its legion. Accepting an applicant hands the list's
 * reference over, while removing, dropping and clearing release it.
 */
#include "Classes/data/RkLegionData.h"

#include <algorithm>

namespace {
// Takes the person out of the list without releasing it.
bool takeOut(std::vector<RkLegionUserTemplate*>& list, RkLegionUserTemplate* person) {
    auto found = std::find(list.begin(), list.end(), person);
    if (person == nullptr || found == list.end()) return false;
    list.erase(found);
    return true;
}
}  // namespace

RkLegionUserTemplate::RkLegionUserTemplate() : legion(nullptr) {}

RkLegionUserTemplate::~RkLegionUserTemplate() {
    // Gives back the reference that setLegion() took on the legion.
    setLegion(nullptr);
}

void RkLegionUserTemplate::setLegion(RkLegionTemplate* next) {
    RkLegionTemplate* previous = legion.get();
    if (previous == next) return;
    // Retain first and release last, so the property never points at a legion whose reference has
    // already been given up.
    if (next) next->retain();
    legion.set(next);
    if (previous) previous->release();
}

RkLegionData::RkLegionData() : legion(new RkLegionTemplate()) {}

RkLegionData::~RkLegionData() {
    clearUsers();
    // Drops only this object's own reference; a member still retained elsewhere keeps the legion
    // alive through its link.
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
        // No reference is added for the caller, who must retain the member to keep it past its
        // removal.
        if (member->id.get().text == id) return member;
    }
    return nullptr;
}

bool RkLegionData::removeMember(RkLegionUserTemplate* member) {
    if (!takeOut(_members, member)) return false;
    member->release();
    return true;
}

bool RkLegionData::acceptApplicant(RkLegionUserTemplate* applicant) {
    if (!takeOut(_applicants, applicant)) return false;
    // The applicant list's reference passes to the member list, so no retain or release is needed.
    addMember(applicant);
    return true;
}

bool RkLegionData::dropApplicant(RkLegionUserTemplate* applicant) {
    if (!takeOut(_applicants, applicant)) return false;
    applicant->release();
    return true;
}
