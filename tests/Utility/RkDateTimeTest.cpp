/*
 * Checks how RkDateTime parses, prints, compares, shifts and subtracts dates, against fixed texts
 * and second counts. The results hang on two process-wide settings, the TZ variable and the
 * RkTimeSource clock, so the fixture starts from UTC and puts things back in TearDown. A test that
 * needs another zone switches in the middle and rebuilds its values from their seconds, which
 * shows one instant under two calendars. Differences from the current time are exact only after
 * fixNow has pinned the clock.
 */
#include "Classes/Utility/RkDateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "Classes/Utility/RkTimeSource.h"
#include "engine/Log.h"

namespace {

// Dates read local time; each test names its zone (POSIX rules, so no
// zone database is needed) and the previous one comes back afterwards.
class RkDateTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // An unset TZ and an empty one are different states, so a flag beside the text records
        // which of them to bring back.
        _hadTz = tz != nullptr;
        // getenv points into the environment, which the setenv inside useZone may overwrite, so
        // the text is copied before the zone changes.
        if (tz) _oldTz = tz;
        useZone("UTC0");
    }
    void TearDown() override {
        RkTimeSource::set(nullptr);
        if (_hadTz) {
            setenv("TZ", _oldTz.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // The C library keeps its own zone data. Without tzset a conversion such as localtime_r
        // may go on using the zone of the finished test.
        tzset();
    }
    // POSIX zone texts count westward from the name, so "IST-5:30" means five and a half hours
    // ahead of UTC.
    static void useZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    // The text is read in the zone in force at the call, so it is UTC only while the fixture's
    // UTC0 still holds. The lambda keeps the seconds by value, and a later zone change leaves the
    // pinned instant alone.
    static void fixNow(const std::string& utcText) {
        time_t now = RkDateTime::createByHour(utcText).GetSeconds();
        RkTimeSource::set([now] { return now; });
    }

private:
    bool _hadTz = false;
    std::string _oldTz;
};

TEST_F(RkDateTimeTest, TextsRoundTrip) {
    const char* texts[] = {"2024-03-05 07:08:09", "1999-12-31 23:59:59", "2024-02-29 00:00:00"};
    for (const char* text : texts) EXPECT_EQ(RkDateTime::createByHour(text).ToString(), text);
    RkDateTime loose = RkDateTime::createByHour("2024-3-5 7:8:9");
    EXPECT_EQ(loose.ToString(), "2024-03-05 07:08:09");
    EXPECT_EQ(loose.ToStringBySort(), "2024-03-05");
    EXPECT_EQ(loose.ToStringByTime(), "07:08:09");
    // Years count from 1900 and months from 0, as in struct tm: 2024 gives 124 and March gives 2.
    // The day of the year is 31 + 29 + 4 = 64.
    EXPECT_EQ(loose.GetYear(), 124);
    EXPECT_EQ(loose.GetMonth(), 2);
    EXPECT_EQ(loose.DayOfWeek(), 2);   // a Tuesday
    EXPECT_EQ(loose.DayOfYear(), 64);  // 0-based

    RkDateTime day = RkDateTime::createByDay("2024-03-05");
    EXPECT_EQ(day.ToString(), "2024-03-05 00:00:00");
    EXPECT_EQ(day, RkDateTime::create(2024, 3, 5));

    useZone("IST-5:30");
    EXPECT_EQ(RkDateTime::createByHour("2024-03-05 07:08:09").ToString(), "2024-03-05 07:08:09");
    // Local midnight comes 19800 seconds earlier than UTC midnight in a zone that is 5:30 ahead.
    EXPECT_EQ(RkDateTime::createByDay("2024-03-05").GetSeconds(),
              day.GetSeconds() - 5 * 3600 - 1800);
}

TEST_F(RkDateTimeTest, MalformedTextsLogAndTakeZeroForMissingFields) {
    engine::LogCapture::setEchoToStdout(false);
    engine::LogCapture::clear();
    RkDateTime dateOnly = RkDateTime::createByHour("2024-03-05");
    EXPECT_EQ(dateOnly.ToString(), "2024-03-05 00:00:00");
    EXPECT_TRUE(engine::LogCapture::contains("RkDateTime bad date text:2024-03-05"));
    engine::LogCapture::clear();
    // The same text is complete for createByDay, so the log has to stay empty here.
    RkDateTime::createByDay("2024-03-05");
    EXPECT_EQ(engine::LogCapture::text(), "");
}

TEST_F(RkDateTimeTest, DayComparisons) {
    RkDateTime lateEvening = RkDateTime::createByHour("2024-03-05 23:59:59");
    RkDateTime nextMidnight = RkDateTime::createByHour("2024-03-06 00:00:00");
    RkDateTime earlyMorning = RkDateTime::createByHour("2024-03-05 00:00:00");
    EXPECT_FALSE(lateEvening.EqualsByDay(nextMidnight));
    EXPECT_TRUE(lateEvening.EqualsByDay(earlyMorning));

    // True when the other date is the earlier one.
    EXPECT_TRUE(nextMidnight.LessByDay(lateEvening));
    EXPECT_FALSE(lateEvening.LessByDay(nextMidnight));
    EXPECT_FALSE(lateEvening.LessByDay(earlyMorning));
    // In these two pairs the later date has the smaller day, and in the first the smaller month
    // too, so comparing the fields one by one without regard to the year or month would fail.
    EXPECT_TRUE(RkDateTime::create(2025, 1, 1).LessByDay(RkDateTime::create(2024, 12, 31)));
    EXPECT_TRUE(RkDateTime::create(2024, 4, 1).LessByDay(RkDateTime::create(2024, 3, 31)));

    // The same instants fall on other local days half a day away.
    RkDateTime utcEvening = RkDateTime::createByHour("2024-03-05 20:00:00");
    RkDateTime utcMorning = RkDateTime::createByHour("2024-03-05 10:00:00");
    EXPECT_TRUE(utcEvening.EqualsByDay(utcMorning));
    // At +5:30, 20:00 UTC becomes 01:30 on the 6th while 10:00 UTC becomes 15:30 on the 5th, so
    // one UTC day splits into two local ones.
    useZone("IST-5:30");
    RkDateTime evening(utcEvening.GetSeconds());
    RkDateTime morning(utcMorning.GetSeconds());
    EXPECT_EQ(evening.ToString(), "2024-03-06 01:30:00");
    EXPECT_FALSE(evening.EqualsByDay(morning));
    EXPECT_TRUE(evening.LessByDay(morning));

    EXPECT_TRUE(utcMorning < utcEvening);
    EXPECT_TRUE(utcEvening >= utcMorning);
    EXPECT_TRUE(utcEvening != utcMorning);
    EXPECT_TRUE(utcEvening.Equals(evening));
}

TEST_F(RkDateTimeTest, Arithmetic) {
    RkDateTime leap = RkDateTime::create(2024, 2, 29, 12, 0, 0);
    RkDateTime nextYear = leap;
    nextYear.AddYears(1);
    // 2025 has no 29 February, so the date rolls over into 1 March instead of being cut back to
    // the 28th.
    EXPECT_EQ(nextYear.ToString(), "2025-03-01 12:00:00");
    RkDateTime fourYears = leap;
    fourYears.AddYears(4);
    EXPECT_EQ(fourYears.ToString(), "2028-02-29 12:00:00");

    RkDateTime t = RkDateTime::createByHour("2024-12-31 23:00:00");
    t.AddHours(1);
    EXPECT_EQ(t.ToString(), "2025-01-01 00:00:00");
    // From midnight, 61 minutes back is 22:59:00 on the previous day and year; the 30 seconds then
    // give 22:59:30.
    t.AddMinutes(-61);
    t.AddSeconds(30);
    EXPECT_EQ(t.ToString(), "2024-12-31 22:59:30");
    t.AddDays(2);
    t.AddWeeks(1);
    EXPECT_EQ(t.ToString(), "2025-01-09 22:59:30");
}

TEST_F(RkDateTimeTest, DifferencesFromAFixedNow) {
    fixNow("2024-03-05 12:00:00");
    EXPECT_EQ(RkDateTime::GetNow().ToString(), "2024-03-05 12:00:00");
    EXPECT_EQ(RkDateTime::getTimeAndNowDiffOfSeconds("2024-03-05 12:01:40"), 100);
    EXPECT_EQ(RkDateTime::getTimeAndNowDiffOfSeconds("2024-03-05 11:00:00"), -3600);
    RkDateTime later = RkDateTime::createByHour("2024-03-06 12:00:00");
    EXPECT_EQ(later.GetTimeDiffByNow(), 86400);
    // The result is the first argument minus the second, hence negative when the second is later.
    EXPECT_EQ(RkDateTime::getTimeDiffOfSeconds(RkDateTime::GetNow(), later), -86400);
    EXPECT_EQ(later.getTimeSpanMaxHour(RkDateTime::GetNow()).GetSeconds(), 86400);
    RkDateTime earlier = RkDateTime::createByHour("2024-03-05 11:00:00");
    // The span runs from the argument to the fixed now, 11:00 to 12:00. The object itself does not
    // count: from earlier to later would be 90000 seconds.
    EXPECT_EQ(later.getTimeSpanByNow(earlier).GetSeconds(), 3600);
}

struct SpanCase {
    const char* zone;
    time_t seconds;
    const char* text;
};

TEST_F(RkDateTimeTest, TimeSpanTextUsesWholeHoursAndLocalMinutes) {
    const SpanCase cases[] = {
        {"UTC0", 3725, "01:02:05"},
        {"UTC0", 9 * 3600 + 59 * 60 + 59, "09:59:59"},
        {"UTC0", 10 * 3600, "10:00:00"},
        {"UTC0", 49 * 3600 + 61, "49:01:01"},
        // The minute and second come from local fields, so a half-hour zone
        // shifts the minutes.
        {"IST-5:30", 3725, "01:32:05"},
    };
    // Hours come from the whole second count and do not wrap at 24, so 49 hours print as 49. In
    // the half-hour zone 3725 seconds is 06:32:05 local time: the hour stays 3725 / 3600 = 1,
    // while 32 and 05 are the local fields.
    for (const auto& c : cases) {
        useZone(c.zone);
        EXPECT_EQ(RkDateTime(c.seconds).ToStringByTimeSpan(), c.text) << c.zone << " " << c.seconds;
    }
}

}  // namespace
