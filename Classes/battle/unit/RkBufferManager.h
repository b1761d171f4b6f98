#pragma once

#include <ctime>
#include <memory>
#include <vector>

#include "Classes/battle/unit/RkBufferBase.h"

// A squad's status buffers in order of arrival. Buffers handed over with
// addBuffer are owned and deleted here; buffers lent with
// addBufferByOverlay stay their lender's and are never deleted here. Every
// sum walks the live buffers and deletes the expired owned ones on the way
// (an expired lent one is only taken out of the list).
class RkBufferManager {
public:
    RkBufferManager() = default;
    ~RkBufferManager();
    RkBufferManager(const RkBufferManager&) = delete;
    RkBufferManager& operator=(const RkBufferManager&) = delete;

    // Suppressions (type 23) always add up. A buffer of a type already in
    // the list only renews that buffer's end time (when it is timed and
    // ends after the current second) and is deleted. Returns the buffer that
    // now stands for it in the list: the given one when it was appended,
    // the earlier one when it was merged; null for a null buffer.
    RkBufferBase* addBuffer(std::unique_ptr<RkBufferBase> buffer);
    // Lends a buffer to the list, once.
    void addBufferByOverlay(RkBufferBase* buffer);
    // Takes a lent buffer back without deleting it.
    void removeBufferByOverlay(RkBufferBase* buffer);
    // Takes the buffer out, deleting it when it is owned here; nothing when
    // it is not in the list.
    void removeBuffer(RkBufferBase* buffer);
    // The first owned buffer of that type, taken out and deleted.
    void removeBuffer(int type);

    bool haveBuffer(const RkBufferBase* buffer) const;
    bool canCloaking() const;
    bool canPenetratingInsight() const;
    // No buffer of that type, or the first one is untimed or has ended.
    bool canBegin(int type) const;

    int getHpOff();
    int getDefOff();
    int getDodgeOff();
    int getAttOff();
    int getHitOff();
    int getDetectRange();
    float getSpeedOff();
    float getFindOtherObjectRangePercent();
    float getSuppress();

    int size() const { return static_cast<int>(_entries.size()); }
    RkBufferBase* at(int index) const { return _entries[index].buffer; }

private:
    friend class RkBufferBase;

    struct Entry {
        RkBufferBase* buffer;
        std::unique_ptr<RkBufferBase> owned;
    };

    void append(RkBufferBase* buffer, std::unique_ptr<RkBufferBase> owned);
    // Takes entry i out; an owned buffer is deleted.
    void erase(size_t index);
    // A buffer being deleted elsewhere leaves the list.
    void forget(RkBufferBase* buffer);
    template <class T>
    T sum(T RkBufferBase::*field);

    std::vector<Entry> _entries;
};
