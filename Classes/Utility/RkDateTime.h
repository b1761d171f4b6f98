#pragma once

#include <ctime>
#include <string>

// A moment in seconds since 1970 with its local broken-down fields (month
// 0-11, year since 1900), as the system's local-time conversion gives them;
// the system decides daylight saving. A plain value.
class RkDateTime {
public:
    RkDateTime() : RkDateTime(0) {}
    explicit RkDateTime(time_t seconds) { SetDateTime(seconds); }

    static RkDateTime create(time_t seconds) { return RkDateTime(seconds); }
    static RkDateTime GetNow();
    // Local time; month 1-12.
    static RkDateTime create(int year, int month, int day, int hour, int minute, int second);
    static RkDateTime create(int year, int month, int day) {
        return create(year, month, day, 0, 0, 0);
    }
    // "%d-%d-%d" at local midnight. A text with missing fields logs and
    // takes 0 for them.
    static RkDateTime createByDay(const std::string& text);
    // "%d-%d-%d %d:%d:%d".
    static RkDateTime createByHour(const std::string& text);

    void SetDateTime(time_t seconds);
    void SetDateTime(int year, int month, int day, int hour, int minute, int second);
    void SetDateTime(int year, int month, int day) { SetDateTime(year, month, day, 0, 0, 0); }

    void AddSeconds(long long n) { SetDateTime(_seconds + static_cast<time_t>(n)); }
    void AddMinutes(long long n) { AddSeconds(n * 60); }
    void AddHours(long long n) { AddSeconds(n * 3600); }
    void AddDays(long long n) { AddSeconds(n * 86400); }
    void AddWeeks(long long n) { AddSeconds(n * 7 * 86400); }
    // Moves the year field and lets the local conversion settle the rest
    // (29 February of a year without one becomes 1 March).
    void AddYears(int n);

    int GetYear() const { return _fields.tm_year; }
    int GetMonth() const { return _fields.tm_mon; }
    int GetDay() const { return _fields.tm_mday; }
    int GetHour() const { return _fields.tm_hour; }
    int GetMinute() const { return _fields.tm_min; }
    int GetSecond() const { return _fields.tm_sec; }
    int DayOfWeek() const { return _fields.tm_wday; }
    int DayOfYear() const { return _fields.tm_yday; }
    time_t GetSeconds() const { return _seconds; }

    std::string ToString() const;
    std::string ToStringBySort() const;
    std::string ToStringByTime() const;
    // Whole hours of the seconds value with the local minute and second.
    std::string ToStringByTimeSpan() const;

    bool Equals(const RkDateTime& other) const { return _seconds == other._seconds; }
    bool operator==(const RkDateTime& other) const { return _seconds == other._seconds; }
    bool operator!=(const RkDateTime& other) const { return _seconds != other._seconds; }
    bool operator<(const RkDateTime& other) const { return _seconds < other._seconds; }
    bool operator>(const RkDateTime& other) const { return _seconds > other._seconds; }
    bool operator<=(const RkDateTime& other) const { return _seconds <= other._seconds; }
    bool operator>=(const RkDateTime& other) const { return _seconds >= other._seconds; }
    bool EqualsByDay(const RkDateTime& other) const;
    // True when other's local date is earlier than this one's.
    bool LessByDay(const RkDateTime& other) const;

    static long long getTimeDiffOfSeconds(const RkDateTime& a, const RkDateTime& b) {
        return static_cast<long long>(a._seconds) - static_cast<long long>(b._seconds);
    }
    // Seconds from now to a local "%d-%d-%d %d:%d:%d" text; negative when past.
    static long long getTimeAndNowDiffOfSeconds(const std::string& text);
    long long GetTimeDiffByNow() const;
    RkDateTime getTimeSpanMaxHour(const RkDateTime& other) const;
    RkDateTime getTimeSpanByNow(const RkDateTime& other) const;

private:
    time_t _seconds = 0;
    std::tm _fields{};
};
