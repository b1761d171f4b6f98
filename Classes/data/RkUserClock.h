#pragma once

#include <ctime>
#include <string>

// Local date and time texts of the player file, on the game's clock
// (RkTimeSource). Day arithmetic works on the calendar date and lets the
// system normalise it, so a daylight-saving change never moves a day.
namespace RkUserClock {

struct Date {
    int year = 0;
    int month = 0;  // 1-12
    int day = 0;
};

// "%d-%02d-%02d %02d:%02d:%02d" of a moment in local time.
std::string localText(time_t seconds);
// A local time text "%d-%d-%d %d:%d:%d"; false when it does not parse.
bool parseLocal(const std::string& text, time_t& out);
// Seconds from now to the local time text (negative when past); false
// when the text does not parse.
bool secondsFromNow(const std::string& text, long long& out);

// A date text "%d-%d-%d"; false when malformed or not a real date.
bool parseDate(const std::string& text, Date& out);
// The calendar date `days` days after date.
Date addDays(const Date& date, int days);
Date today();
// -1 when a is before b, 0 the same day, 1 after.
int compareDays(const Date& a, const Date& b);

}  // namespace RkUserClock
