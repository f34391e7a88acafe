// Number and clock texts, time stamps, weighted draws and the countdown table.
#include "game/core/Utils.h"

#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/base/WallClock.h"
#include "game/core/TimeManager.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using engine::DateTime;
using engine::DateTimeKind;

// Checks the text, time, random, tier, curve and countdown helpers by comparing their results with
// fixed expected values. Most tests call static functions and share nothing. The exceptions are
// the frozen wall clock, which has to be released again, and the seeded random generator. The
// countdown tests each build their own TimeManager and step it by hand, so a pass happens only
// when a test calls Update.
TEST(UtilsText, ShortAndGroupedForms) {
    struct Case {
        int64_t value;
        const char* shortForm;
    };
    // Below a million the value is only grouped. Above that a unit is kept until its scaled value
    // would reach five whole digits: 1234567 is still 1234.56K, while 12345678 becomes 12.34M.
    // Decimals are cut, not rounded, so 1234.567 gives 1234.56.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1234, "1,234"},
        {999999, "999,999"},
        {1000000, "1000.00K"},
        {1234567, "1234.56K"},
        {12345678, "12.34M"},
        {123456789, "123.45M"},
        {1234567890, "1234.56M"},
        {12345678901, "12.34B"},
        {std::numeric_limits<int64_t>::max(), "9223.37aa"},
        {-12345, "-12,345"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::SetStringToShort(c.value), c.shortForm) << c.value;
    }
    EXPECT_EQ(Utils::SetStringCommon(0), "0");
    EXPECT_EQ(Utils::SetStringCommon(1234567), "1,234,567");
    EXPECT_EQ(Utils::SetStringCommon(-1000), "-1,000");
    // The smallest int64_t has no positive counterpart, so grouping it by simply negating the
    // value first would overflow.
    EXPECT_EQ(Utils::SetStringCommon(std::numeric_limits<int64_t>::min()),
              "-9,223,372,036,854,775,808");
}

TEST(UtilsText, PlainNumbersUseTheInvariantCulture) {
    EXPECT_EQ(Utils::SetStringBuilderNumber(int32_t{-42}), "-42");
    EXPECT_EQ(Utils::SetStringBuilderNumber(int64_t{9000000000}), "9000000000");
    EXPECT_EQ(Utils::SetStringBuilderNumber(2.5f), "2.5");
    EXPECT_EQ(Utils::SetStringBuilderNumber(0.1f), "0.1");
    EXPECT_EQ(Utils::SetStringBuilderNumber(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(Utils::Concat("a", "b"), "ab");
    EXPECT_EQ(Utils::Concat("a", "b", "c"), "abc");
}

TEST(UtilsText, CompositeFormat) {
    EXPECT_EQ(Utils::Format("{0}+{1}", {int64_t{3}, std::string_view("x")}), "3+x");
    // The D width counts digits and leaves out the sign, so -7 with D3 takes four characters.
    EXPECT_EQ(Utils::Format("{0:D2}:{1:D3}", {int64_t{5}, int64_t{-7}}), "05:-007");
    EXPECT_EQ(Utils::Format("{0:N0}", {int64_t{1234567}}), "1,234,567");
    // 1.25 is exact in binary and therefore a true tie at one decimal. The expected result goes to
    // the even digit, 1.2, and not up to 1.3.
    EXPECT_EQ(Utils::Format("{0:F1} {0}", {1.25}), "1.2 1.25");
    // 0.3f widened to double is about 0.3000000119, so the formatter must print fewer digits than
    // a full round trip would need.
    EXPECT_EQ(Utils::Format("x{0}", {static_cast<double>(0.3f)}), "x0.3");
    // Doubled braces become single ones, and an index without an argument stays in the text as
    // written.
    EXPECT_EQ(Utils::Format("{{{0}}} {5}", {int64_t{1}}), "{1} {5}");
    EXPECT_EQ(Utils::Format("[{0,3}][{0,-3}]", {int64_t{7}}), "[  7][7  ]");
}

TEST(UtilsText, ClockTexts) {
    struct Case {
        int32_t seconds;
        const char* full;
        const char* noHour;
    };
    // Without the hour field the minutes run on past 59: 3725 seconds are 62 * 60 + 5. Neither
    // form wraps at a day or cuts a field to two digits.
    const Case cases[] = {
        {0, "00:00:00", "00:00"},
        {125, "00:02:05", "02:05"},
        {3725, "01:02:05", "62:05"},
        {360000, "100:00:00", "6000:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::GetFormatStringTime(c.seconds), c.full);
        EXPECT_EQ(Utils::GetFormatStringTimeNoHour(c.seconds), c.noHour);
    }
}

TEST(UtilsTime, UnixStampsTakeTheInstantToUniversalTime) {
    engine::WallClock::Freeze(0, 3600); // a zone one hour ahead
    const DateTime oneSecondUtc = DateTime::FromUnixMilliseconds(1000, DateTimeKind::Utc);
    EXPECT_EQ(Utils::GetCurrentTimepByDateTime(oneSecondUtc), 1);
    EXPECT_EQ(Utils::GetCurrentMilliTimepByDateTime(oneSecondUtc), 1000);
    // 01:00:01 local is 00:00:01 universal.
    const DateTime local = DateTime::FromUnixMilliseconds(3601500, DateTimeKind::Local);
    // 3601500 ms less the zone's 3600000 ms leaves 1500 ms, which is 1 whole second.
    EXPECT_EQ(Utils::GetCurrentTimepByDateTime(local), 1);
    EXPECT_EQ(Utils::GetCurrentMilliTimepByDateTime(local), 1500);
    // Before 1970 the seconds truncate toward zero.
    EXPECT_EQ(
        Utils::GetCurrentTimepByDateTime(DateTime::FromUnixMilliseconds(-1500, DateTimeKind::Utc)),
        -1);

    // The second argument adds hours and the flag says that the stamp is in seconds. 90 s plus 8 h
    // plus the zone's 1 h gives 9 * 3600 + 90.
    const DateTime back = Utils::TimeStamp2DateTime(90, 8, true);
    EXPECT_EQ(back.kind, DateTimeKind::Local);
    // 08:01:30 UTC is 09:01:30 in the frozen zone.
    EXPECT_EQ(back.ClockUnixSeconds(), 9 * 3600 + 90);
    // With the flag false the stamp is in milliseconds, so 1500 moves the clock by 1.5 s on top of
    // the zone's hour.
    EXPECT_EQ(Utils::TimeStamp2DateTime(1500, 0, false).ClockUnixMilliseconds(),
              3600 * 1000 + 1500);
    // The frozen clock is shared state that would reach later tests. The checks above are all
    // EXPECT, so a failed one still gets here.
    engine::WallClock::Unfreeze();
}

TEST(UtilsRandom, WeightedIndexAndRates) {
    engine::Random::InitState(11);
    const std::vector<int32_t> weights = {30, 70};
    int hits[2] = {};
    for (int i = 0; i < 10000; ++i) {
        const int32_t index = Utils::GetIndexByRateArr(weights);
        // ASSERT, because the index is used on the two-element array right after.
        ASSERT_TRUE(index == 0 || index == 1);
        ++hits[index];
    }
    // 30 of 100 over 10000 draws gives 3000 with a standard deviation near 46, so 250 leaves wide
    // room.
    EXPECT_NEAR(hits[0], 3000, 250);
    EXPECT_EQ(Utils::GetIndexByRateArr(std::vector<int32_t>{}), 0);
    // Weights below 100 in total give the missing share to index 0.
    int zero = 0;
    for (int i = 0; i < 2000; ++i) {
        zero += Utils::GetIndexByRateArr(std::vector<int32_t>{0, 10}) == 0 ? 1 : 0;
    }
    EXPECT_NEAR(zero, 1800, 100);

    bool sawFalse = false;
    // The expectations fit whole draws from 1 to 100: a rate of 0.005 is 0.5 of 100, under the
    // lowest draw, while 0.999 is 99.9 and loses only to 100.
    for (int i = 0; i < 2000; ++i) {
        ASSERT_FALSE(Utils::GetBoolByFloatRate(0.005f));
        ASSERT_FALSE(Utils::GetBoolByFloatRate(0.0f));
        ASSERT_TRUE(Utils::GetBoolByFloatRate(1.0f));
        sawFalse = sawFalse || !Utils::GetBoolByFloatRate(0.999f);
    }
    EXPECT_TRUE(sawFalse) << "a draw of 100 makes 0.999 false";
}

TEST(UtilsRandom, CountTiers) {
    // Each tier is an inclusive upper bound: 100 still belongs to index 1. Values past the last
    // tier stay on the last index, and an empty list gives -1.
    const std::vector<int64_t> tiers = {10, 100, 1000};
    EXPECT_EQ(Utils::GetNumIndexInCountArr(5, tiers), 0);
    EXPECT_EQ(Utils::GetNumIndexInCountArr(50, tiers), 1);
    EXPECT_EQ(Utils::GetNumIndexInCountArr(100, tiers), 1);
    EXPECT_EQ(Utils::GetNumIndexInCountArr(5000, tiers), 2);
    EXPECT_EQ(Utils::GetNumIndexInCountArr(5, std::vector<int64_t>{}), -1);
}

TEST(TimeManagerTest, CountdownFiresOneFrameAfterRunningOut) {
    TimeManager timers;
    int fired = 0;
    // 0.5 and 0.25 are exact in binary, so two passes bring the countdown to exactly 0.
    timers.SetEvent("a", 0.5f, [&] { ++fired; });
    timers.SetEvent("now", 0.0f, nullptr);
    timers.Update(0.25f); // a: 0.25 left; "now" fires (no callback) and goes
    EXPECT_EQ(timers.GetEvent("now"), nullptr);
    timers.Update(0.25f); // a: 0
    EXPECT_EQ(fired, 0);
    timers.Update(0.25f); // fires
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(timers.GetEvent("a"), nullptr);
    EXPECT_TRUE(timers.GetDictionary().empty());
}

TEST(TimeManagerTest, SetEventReplacesAndSelfResetIsStillRemoved) {
    TimeManager timers;
    int first = 0;
    int second = 0;
    timers.SetEvent("a", 1.0f, [&] { ++first; });
    // The callback sets its own name again while it is firing. The pass removes the entry
    // afterwards, so the new 5 second countdown is lost with it.
    timers.SetEvent("a", 0.0f, [&] {
        ++second;
        timers.SetEvent("a", 5.0f, [&] { ++first; });
    });
    ASSERT_EQ(timers.GetDictionary().size(), 1u);
    timers.Update(0.1f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(timers.GetEvent("a"), nullptr);
}

// Countdowns that run out in the same pass fire in the order they were added, whatever their
// names; a replaced countdown keeps its place, and the order holds after others were dropped.
TEST(TimeManagerTest, CountdownsRunningOutTogetherFireInTheOrderAdded) {
    TimeManager timers;
    std::string fired;
    // The inner lambda outlives this call, so it copies the character and refers only to the
    // string of the test.
    auto mark = [&](char c) { return [&fired, c] { fired += c; }; };
    timers.SetEvent("zeta", 0.5f, mark('z'));
    timers.SetEvent("gone", 0.0f, mark('g'));
    timers.SetEvent("alpha", 0.5f, mark('a'));
    timers.SetEvent("mid", 0.5f, mark('m'));
    timers.SetEvent("zeta", 0.5f, mark('Z')); // replaced: keeps its first place
    timers.Update(0.5f);
    EXPECT_EQ(fired, "g");
    timers.SetEvent("beta", 0.0f, mark('b')); // added after the others
    timers.Update(0.5f);
    EXPECT_EQ(fired, "gZamb");
    EXPECT_TRUE(timers.GetDictionary().empty());
}

TEST(UtilsCurve, BezierPoint) {
    const engine::Vec3 a{0, 0, 0};
    const engine::Vec3 c{1, 2, 0};
    const engine::Vec3 b{2, 0, 4};
    EXPECT_EQ(Utils::GetBezierPoint(0.0f, a, c, b), a);
    EXPECT_EQ(Utils::GetBezierPoint(1.0f, a, c, b), b);
    // At 0.5 the weights are 0.25, 0.5 and 0.25, with the control point as the third argument: x
    // is 0.5 * 1 + 0.25 * 2 = 1.
    const engine::Vec3 mid = Utils::GetBezierPoint(0.5f, a, c, b);
    EXPECT_FLOAT_EQ(mid.x, 1.0f);
    EXPECT_FLOAT_EQ(mid.y, 1.0f);
    EXPECT_FLOAT_EQ(mid.z, 1.0f);
}
