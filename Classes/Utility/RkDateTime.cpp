/*
 * Keeps a seconds count and its local calendar fields in step: each change ends in the SetDateTime
 * overload that stores the seconds and rebuilds the fields. Calendar input and year steps pass
 * through mktime first, which also normalizes fields outside their usual range. Differences are
 * plain subtractions of seconds, and the span methods wrap such a difference in another
 * RkDateTime.
 */
#include "Classes/Utility/RkDateTime.h"

#include <cstdio>
#include <cstdlib>

#include "Classes/Utility/RkString.h"
#include "Classes/Utility/RkTimeSource.h"
#include "engine/Log.h"

namespace {

// Reads up to six numbers of "%d-%d-%d %d:%d:%d"; fields the text lacks
// stay 0, and a text short of `wanted` fields is logged.
void parseFields(const std::string& text, int wanted, int out[6]) {
    // sscanf leaves unmatched outputs untouched, so they need a value beforehand.
    for (int i = 0; i < 6; ++i) out[i] = 0;
    int got = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &out[0], &out[1], &out[2], &out[3],
                          &out[4], &out[5]);
    // Empty text makes sscanf return a negative count, which is logged here as well.
    if (got < wanted) engine::log("RkDateTime bad date text:%s", text.c_str());
}

}  // namespace

RkDateTime RkDateTime::GetNow() {
    return RkDateTime(RkTimeSource::now());
}

RkDateTime RkDateTime::create(int year, int month, int day, int hour, int minute, int second) {
    RkDateTime time;
    time.SetDateTime(year, month, day, hour, minute, second);
    return time;
}

RkDateTime RkDateTime::createByDay(const std::string& text) {
    int f[6];
    // Three fields are enough here, and a time in the text is read but not used: "2024-3-5
    // 17:30:00" gives midnight on 5 March.
    parseFields(text, 3, f);
    return create(f[0], f[1], f[2]);
}

RkDateTime RkDateTime::createByHour(const std::string& text) {
    int f[6];
    parseFields(text, 6, f);
    return create(f[0], f[1], f[2], f[3], f[4], f[5]);
}

void RkDateTime::SetDateTime(time_t seconds) {
    _seconds = seconds;
    localtime_r(&_seconds, &_fields);
}

void RkDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields{};
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2. A
    // month of 0 becomes -1, which mktime turns into December of the year before.
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // A negative flag makes mktime work out daylight saving for the date itself.
    fields.tm_isdst = -1;
    SetDateTime(mktime(&fields));
}

void RkDateTime::AddYears(int n) {
    std::tm fields = _fields;
    fields.tm_year += n;
    // The copied flag belongs to the old date; keeping it could shift the hour when the new date
    // falls under the other rule.
    fields.tm_isdst = -1;
    SetDateTime(mktime(&fields));
}

std::string RkDateTime::ToString() const {
    return RkString::FormatString("%d-%02d-%02d %02d:%02d:%02d", _fields.tm_year + 1900,
                                  _fields.tm_mon + 1, _fields.tm_mday, _fields.tm_hour,
                                  _fields.tm_min, _fields.tm_sec);
}

std::string RkDateTime::ToStringBySort() const {
    return RkString::FormatString("%d-%02d-%02d", _fields.tm_year + 1900, _fields.tm_mon + 1,
                                  _fields.tm_mday);
}

std::string RkDateTime::ToStringByTime() const {
    return RkString::FormatString("%02d:%02d:%02d", _fields.tm_hour, _fields.tm_min,
                                  _fields.tm_sec);
}

std::string RkDateTime::ToStringByTimeSpan() const {
    // Hours come from the whole count and not from tm_hour, so they run on past 23: 90000 seconds
    // give 25.
    long long hours = static_cast<long long>(_seconds) / 3600;
    if (hours < 10)
        return RkString::FormatString("%02lld:%02d:%02d", hours, _fields.tm_min, _fields.tm_sec);
    return RkString::FormatString("%lld:%02d:%02d", hours, _fields.tm_min, _fields.tm_sec);
}

bool RkDateTime::EqualsByDay(const RkDateTime& other) const {
    return _fields.tm_year == other._fields.tm_year && _fields.tm_mon == other._fields.tm_mon &&
           _fields.tm_mday == other._fields.tm_mday;
}

// The first differing field, from year down to day, decides. Called on 5 March with 4 March of the
// same year as other, it returns true.
bool RkDateTime::LessByDay(const RkDateTime& other) const {
    if (other._fields.tm_year != _fields.tm_year) return other._fields.tm_year < _fields.tm_year;
    if (other._fields.tm_mon != _fields.tm_mon) return other._fields.tm_mon < _fields.tm_mon;
    return other._fields.tm_mday < _fields.tm_mday;
}

long long RkDateTime::getTimeAndNowDiffOfSeconds(const std::string& text) {
    return getTimeDiffOfSeconds(createByHour(text), GetNow());
}

long long RkDateTime::GetTimeDiffByNow() const {
    return getTimeDiffOfSeconds(*this, GetNow());
}

// The sign is kept: when other is the later moment, the result holds negative seconds and lies
// before 1970.
RkDateTime RkDateTime::getTimeSpanMaxHour(const RkDateTime& other) const {
    return RkDateTime(static_cast<time_t>(getTimeDiffOfSeconds(*this, other)));
}

RkDateTime RkDateTime::getTimeSpanByNow(const RkDateTime& other) const {
    // llabs drops the direction, so 90 seconds before now and 90 seconds after it give the same
    // span.
    return RkDateTime(static_cast<time_t>(std::llabs(other.GetTimeDiffByNow())));
}
