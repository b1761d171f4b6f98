/*
 * Keeps one squad's list of status buffers, where an entry either owns its buffer or only points
 * at a lent one. Each link has two sides, the entry here and this list's pointer in the buffer's
 * _holders; append makes both and erase undoes both. A buffer that dies elsewhere uses its holders
 * to call forget, so no list keeps a dead pointer. The sum getters also do the clean-up: they take
 * expired entries out as they add, so reading a value can shorten the list.
 */
#include "Classes/battle/unit/RkBufferManager.h"

#include <algorithm>

namespace {
constexpr int kSuppressionBuffer = 23;
constexpr int kPenetratingInsightBuffer = 5;

time_t nowSeconds() {
    return RkDateTime::GetNow().GetSeconds();
}

void dropHolder(std::vector<RkBufferManager*>& holders, RkBufferManager* list) {
    auto found = std::find(holders.begin(), holders.end(), list);
    if (found != holders.end()) holders.erase(found);
}
}  // namespace

// Going through erase also clears this list from the holders of lent buffers, which outlive it and
// would otherwise call forget on a dead list.
RkBufferManager::~RkBufferManager() {
    while (!_entries.empty()) erase(_entries.size() - 1);
}

// Merging carries over the end time alone; the offsets of the buffer passed in are dropped. The
// earlier entry may be a lent one, and one that has expired but not yet been swept comes back to
// life: with now at 50, an end of 40 becomes 60.
RkBufferBase* RkBufferManager::addBuffer(std::unique_ptr<RkBufferBase> buffer) {
    if (!buffer) return nullptr;
    if (buffer->type != kSuppressionBuffer) {
        for (Entry& entry : _entries) {
            if (entry.buffer->type != buffer->type) continue;
            if (buffer->timed && buffer->endTime.GetSeconds() > nowSeconds()) {
                entry.buffer->endTime = buffer->endTime;
            }
            // The new buffer is deleted here; callers keep the one returned.
            return entry.buffer;
        }
    }
    // The raw pointer is read before the move, which leaves the unique_ptr empty.
    RkBufferBase* kept = buffer.get();
    append(kept, std::move(buffer));
    return kept;
}

// There is no merging by type here, so a lent buffer adds its values beside an owned one of the
// same type.
void RkBufferManager::addBufferByOverlay(RkBufferBase* buffer) {
    if (!buffer || haveBuffer(buffer)) return;
    append(buffer, nullptr);
}

void RkBufferManager::removeBufferByOverlay(RkBufferBase* buffer) {
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].buffer != buffer) continue;
        if (_entries[i].owned) return;
        erase(i);
        return;
    }
}

void RkBufferManager::removeBuffer(RkBufferBase* buffer) {
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].buffer == buffer) {
            erase(i);
            return;
        }
    }
}

// Lent entries of the type are skipped, as only their lender may take them back.
void RkBufferManager::removeBuffer(int type) {
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].owned && _entries[i].buffer->type == type) {
            erase(i);
            return;
        }
    }
}

bool RkBufferManager::haveBuffer(const RkBufferBase* buffer) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [buffer](const Entry& entry) { return entry.buffer == buffer; });
}

bool RkBufferManager::canCloaking() const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [](const Entry& entry) { return entry.buffer->cloaking; });
}

bool RkBufferManager::canPenetratingInsight() const {
    return std::any_of(_entries.begin(), _entries.end(), [](const Entry& entry) {
        return entry.buffer->type == kPenetratingInsightBuffer;
    });
}

// The first entry of the type decides, even if later ones still run. With an end second of 100 the
// answer is false at 100 and true from 101.
bool RkBufferManager::canBegin(int type) const {
    for (const Entry& entry : _entries) {
        if (entry.buffer->type != type) continue;
        return !entry.buffer->timed || entry.buffer->endTime.GetSeconds() < nowSeconds();
    }
    return true;
}

int RkBufferManager::getHpOff() {
    return sum(&RkBufferBase::hpOff);
}
int RkBufferManager::getDefOff() {
    return sum(&RkBufferBase::defOff);
}
int RkBufferManager::getDodgeOff() {
    return sum(&RkBufferBase::dodgeOff);
}
int RkBufferManager::getAttOff() {
    return sum(&RkBufferBase::attOff);
}
int RkBufferManager::getHitOff() {
    return sum(&RkBufferBase::hitOff);
}
int RkBufferManager::getDetectRange() {
    return sum(&RkBufferBase::detectRangeOff);
}
float RkBufferManager::getSpeedOff() {
    return sum(&RkBufferBase::speedOff);
}
float RkBufferManager::getFindOtherObjectRangePercent() {
    return sum(&RkBufferBase::findRangePercent);
}
float RkBufferManager::getSuppress() {
    return sum(&RkBufferBase::suppress);
}

template <class T>
T RkBufferManager::sum(T RkBufferBase::*field) {
    // Read once, so that one pass judges every entry against the same second.
    const time_t now = nowSeconds();
    T total = T();
    for (size_t i = 0; i < _entries.size();) {
        if (_entries[i].buffer->isExpired(now)) {
            // The next entry slides into index i, so i must not advance here or that entry would
            // be left out of the total.
            erase(i);
            continue;
        }
        total += _entries[i].buffer->*field;
        ++i;
    }
    return total;
}

void RkBufferManager::append(RkBufferBase* buffer, std::unique_ptr<RkBufferBase> owned) {
    buffer->_holders.push_back(this);
    _entries.push_back(Entry{buffer, std::move(owned)});
}

// The entry is moved out and both links are cut before the buffer can die at the end of this
// scope. Its destructor then no longer finds this list among its holders and does not call back
// into it.
void RkBufferManager::erase(size_t index) {
    Entry entry = std::move(_entries[index]);
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(index));
    dropHolder(entry.buffer->_holders, this);
    // entry.owned, when set, deletes the buffer here, which takes it out of
    // every other list that holds it.
}

// Called from the buffer's destructor body, while its _holders member still exists for erase to
// edit.
void RkBufferManager::forget(RkBufferBase* buffer) {
    for (size_t i = 0; i < _entries.size();) {
        if (_entries[i].buffer == buffer) {
            // The buffer is being deleted by its owner: never delete it again.
            _entries[i].owned.release();
            erase(i);
            continue;
        }
        ++i;
    }
}
