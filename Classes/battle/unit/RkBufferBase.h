#pragma once

#include <vector>

#include "Classes/Utility/RkDateTime.h"

class RkBufferManager;

// One status buffer on a squad: a timed or lasting modifier of its members'
// values. A buffer knows the lists that hold it, so deleting it (its owning
// list, or the skill that lends it) takes it out of every one of them first.
class RkBufferBase {
public:
    RkBufferBase() = default;
    explicit RkBufferBase(int bufferType) : type(bufferType) {}
    ~RkBufferBase();
    RkBufferBase(const RkBufferBase&) = delete;
    RkBufferBase& operator=(const RkBufferBase&) = delete;

    // Timed, ending `seconds` from now on the game clock.
    void setSeconds(int seconds);
    // Timed and its end second lies before the current one.
    bool isExpired(time_t now) const;

    // The skill type the buffer stands for.
    int type = 0;
    // Untimed kinds clear this themselves; a timed buffer without an end
    // time expires at the next sum.
    bool timed = true;
    RkDateTime endTime;
    bool cloaking = false;
    int hpOff = 0;
    int defOff = 0;
    float speedOff = 0.f;
    int dodgeOff = 0;
    // Percent added to attack.
    int attOff = 0;
    // Taken off the shot spread.
    int hitOff = 0;
    int detectRangeOff = 0;
    // Added to the capture range factor.
    float findRangePercent = 0.f;
    float suppress = 0.f;

private:
    friend class RkBufferManager;
    std::vector<RkBufferManager*> _holders;
};
