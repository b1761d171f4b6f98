/*
 * Converts between local-time text, time_t and calendar dates. Time stamps go through mktime and
 * are measured against the shared time source, while dates are normalised at noon so that days
 * carry over into months and years.
 */
#include "Classes/data/RkUserClock.h"

#include <cstdio>

#include "Classes/Utility/RkTimeSource.h"

namespace RkUserClock {

namespace {

// Noon keeps a normalised date clear of the hour a daylight-saving change
// adds or removes around midnight.
std::tm noonOf(const Date& d) {
    std::tm t{};
    t.tm_year = d.year - 1900;
    t.tm_mon = d.month - 1;
    t.tm_mday = d.day;
    t.tm_hour = 12;
    // A negative value lets mktime decide whether daylight saving applies; the 0 left by the
    // initialiser would claim standard time.
    t.tm_isdst = -1;
    return t;
}

}  // namespace

std::string localText(time_t seconds) {
    std::tm t{};
    localtime_r(&seconds, &t);
    char text[64];
    std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

bool parseLocal(const std::string& text, time_t& out) {
    std::tm t{};
    // All six numbers are required, but text after the seconds is ignored.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday,
                    &t.tm_hour, &t.tm_min, &t.tm_sec) != 6) {
        return false;
    }
    // The tm structure counts years from 1900 and months from 0, so year 2000, month 3 becomes 100
    // and 2.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    t.tm_isdst = -1;
    out = std::mktime(&t);
    return out != static_cast<time_t>(-1);
}

bool secondsFromNow(const std::string& text, long long& out) {
    time_t end = 0;
    if (!parseLocal(text, end)) return false;
    out = static_cast<long long>(end) - static_cast<long long>(RkTimeSource::now());
    return true;
}

bool parseDate(const std::string& text, Date& out) {
    Date d;
    char rest = 0;
    // The extra %c catches trailing text: "2000-1-5" yields 3 items and passes, "2000-1-5x" yields
    // 4 and is refused.
    const int n = std::sscanf(text.c_str(), "%d-%d-%d%c", &d.year, &d.month, &d.day, &rest);
    if (n != 3 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.year < 1900)
        return false;
    // A day beyond the month's end (2-30) normalises into the next month.
    std::tm t = noonOf(d);
    if (std::mktime(&t) == static_cast<time_t>(-1) || t.tm_mday != d.day) return false;
    out = d;
    return true;
}

Date addDays(const Date& date, int days) {
    std::tm t = noonOf(date);
    // The day may leave the month's range, since mktime carries it over: 30 January plus 3 gives
    // day 33, which becomes 2 February. Negative counts go back the same way.
    t.tm_mday += days;
    std::mktime(&t);
    return Date{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
}

Date today() {
    const time_t now = RkTimeSource::now();
    std::tm t{};
    localtime_r(&now, &t);
    return Date{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
}

int compareDays(const Date& a, const Date& b) {
    // Two decimal places each for month and day make the numbers sort like the dates: 1 February
    // 2000 gives 20000201, above 20000131 for the day before.
    const long ka = a.year * 10000L + a.month * 100L + a.day;
    const long kb = b.year * 10000L + b.month * 100L + b.day;
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

}  // namespace RkUserClock
