#include "Classes/battle/unit/RkBufferBase.h"

#include "Classes/battle/unit/RkBufferManager.h"

RkBufferBase::~RkBufferBase() {
    // Copied: each list drops itself from the holders as it lets go.
    const std::vector<RkBufferManager*> holders = _holders;
    for (RkBufferManager* list : holders) list->forget(this);
}

void RkBufferBase::setSeconds(int seconds) {
    timed = true;
    endTime = RkDateTime::create(RkDateTime::GetNow().GetSeconds() + seconds);
}

bool RkBufferBase::isExpired(time_t now) const {
    return timed && endTime.GetSeconds() < now;
}
