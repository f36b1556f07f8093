// Culture: the general date-time text of each culture, parsing it back, the
// leniency that parsing allows, and text it must refuse.
#include "engine/platform/culture.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/platform/date_time_printers.h"

namespace sl {
namespace {

// Runs Culture through tables of culture name, date and text, using find, format and parse
// together. Formatting and parsing are first tested as a pair, on chosen dates and then on a dense
// walk through three days; separate tables then pin down which looser texts parse takes and which
// it refuses. This lookup helper reports an unknown name as a failure but hands back the invariant
// culture, so the calling loop can go on to its next row. The tests share nothing but constant
// data and this helper.
Culture culture(std::string_view name) {
    const auto found = Culture::find(name);
    EXPECT_TRUE(found) << name;
    return found.value_or(Culture::invariant());
}

// One row of the round trip: the value must format to exactly this text, and the text must parse
// back to the value cut to whole seconds.
struct FormatCase {
    std::string_view culture;
    DateTime value;
    std::string_view text;
};

// The rows sit where the patterns differ. Midnight and noon both show hour 12 in en-US and differ
// by AM and PM alone, en-GB pads the hour to 03, and ja-JP pads month and day but leaves the hour
// as 3.
const FormatCase kFormats[] = {
    {"en-US", DateTime(2026, 12, 23, 15, 4, 5), "12/23/2026 3:04:05 PM"},
    {"en-US", DateTime(2026, 1, 2, 3, 4, 5), "1/2/2026 3:04:05 AM"},
    {"en-US", DateTime(2026, 1, 2, 0, 0, 0), "1/2/2026 12:00:00 AM"},
    {"en-US", DateTime(2026, 1, 2, 12, 0, 0), "1/2/2026 12:00:00 PM"},
    {"en-US", DateTime(), "1/1/0001 12:00:00 AM"},
    {"en-GB", DateTime(2026, 12, 23, 15, 4, 5), "23/12/2026 15:04:05"},
    {"en-GB", DateTime(2026, 1, 2, 3, 4, 5), "02/01/2026 03:04:05"},
    {"fr-FR", DateTime(2026, 12, 23, 15, 4, 5), "23/12/2026 15:04:05"},
    {"fr-FR", DateTime(2026, 1, 2, 0, 0, 0), "02/01/2026 00:00:00"},
    {"de-DE", DateTime(2026, 12, 23, 15, 4, 5), "23.12.2026 15:04:05"},
    {"de-DE", DateTime(2026, 1, 2, 3, 4, 5), "02.01.2026 03:04:05"},
    {"ja-JP", DateTime(2026, 12, 23, 15, 4, 5), "2026/12/23 15:04:05"},
    {"ja-JP", DateTime(2026, 1, 2, 3, 4, 5), "2026/01/02 3:04:05"},
    {"invariant", DateTime(2026, 12, 23, 15, 4, 5), "12/23/2026 15:04:05"},
    {"invariant", DateTime(2026, 1, 2, 3, 4, 5), "01/02/2026 03:04:05"},
    {"invariant", DateTime::maxValue(), "12/31/9999 23:59:59"},
};

TEST(CultureTest, FormatsTheGeneralPatternAndParsesItBack) {
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(testing::Message() << c.culture << " " << c.text);
        // The local variable hides the helper of the same name. Without the sl:: qualifier the
        // initialiser would name the variable being declared instead of the function.
        const Culture culture = sl::culture(c.culture);
        EXPECT_EQ(culture.format(c.value), c.text);
        const auto parsed = culture.parse(c.text);
        // This check is fatal because the lines below dereference the result. A failure ends the
        // whole test, so later rows are not reached.
        ASSERT_TRUE(parsed);
        // The text holds whole seconds only.
        EXPECT_EQ(parsed->ticks(), c.value.ticks() - c.value.ticks() % TimeSpan::kTicksPerSecond);
        // The text carries no kind, so the parser has nothing to base Utc or Local on.
        EXPECT_EQ(parsed->kind(), DateTime::Kind::Unspecified);
    }
}

TEST(CultureTest, EveryTimeOfADayRoundTripsInEveryCulture) {
    for (std::string_view name : Culture::names()) {
        SCOPED_TRACE(name);
        const Culture c = culture(name);
        // The walk covers 28 and 29 February and 1 March, so it crosses a leap day and a month
        // end. The step is 433 seconds, which gives 599 times per culture; since the seconds move
        // on by 13 modulo 60, they take every value from 0 to 59.
        for (DateTime d(2024, 2, 28, 0, 0, 0, DateTime::Kind::Local); d < DateTime(2024, 3, 2);
             d += TimeSpan(0, 7, 13)) {
            const std::string text = c.format(d);
            const auto back = c.parse(text);
            ASSERT_TRUE(back) << text;
            // The walked dates are Local and the parsed ones Unspecified. The two still compare
            // equal because DateTime comparison ignores the kind.
            ASSERT_EQ(*back, d) << text;
            ASSERT_EQ(c.format(*back), text);
        }
    }
}

TEST(CultureTest, FormattingDropsTheFractionAndTheKind) {
    // The extra 999.9 ms is 9,999,000 ticks, just short of a full second. A formatter that rounded
    // would print 15:04:06 here.
    const DateTime d =
        DateTime(2026, 12, 23, 15, 4, 5, DateTime::Kind::Utc) + TimeSpan::fromMilliseconds(999.9);
    EXPECT_EQ(culture("de-DE").format(d), "23.12.2026 15:04:05");
}

// Unlike a FormatCase, the text here need not be what format() would produce, so it is checked in
// the parsing direction alone.
struct ParseCase {
    std::string_view culture;
    std::string_view text;
    DateTime expected;
};

TEST(CultureTest, ParsingAcceptsTheUsualVariants) {
    // These texts differ from the culture's own output in spacing, zero padding, letter case, or a
    // missing time or seconds. The bytes E2 80 AF are a narrow no-break space in UTF-8, accepted
    // before PM like a normal one. 12:30 am must become hour 0, and 3/1/2026 in en-GB is 3
    // January. The invariant culture takes a designator although its own output uses 24 hours.
    const ParseCase cases[] = {
        {"en-US", "12/23/2026 3:04 PM", DateTime(2026, 12, 23, 15, 4, 0)},
        {"en-US", "  12/23/2026   3:04:05   pm  ", DateTime(2026, 12, 23, 15, 4, 5)},
        {"en-US", "12/23/2026 3:04:05PM", DateTime(2026, 12, 23, 15, 4, 5)},
        {"en-US", "12/23/2026 3:04:05\xE2\x80\xAFPM", DateTime(2026, 12, 23, 15, 4, 5)},
        {"en-US", "01/02/2026 03:04:05 AM", DateTime(2026, 1, 2, 3, 4, 5)},
        {"en-US", "1/2/2026 12:30:00 am", DateTime(2026, 1, 2, 0, 30, 0)},
        {"en-US", "12/23/2026 15:04:05", DateTime(2026, 12, 23, 15, 4, 5)},
        {"en-US", "12/23/2026", DateTime(2026, 12, 23)},
        {"en-US", "2/29/2024 11:59:59 PM", DateTime(2024, 2, 29, 23, 59, 59)},
        {"en-GB", "3/1/2026 7:08:09", DateTime(2026, 1, 3, 7, 8, 9)},
        {"en-GB", "23/12/2026 15:04", DateTime(2026, 12, 23, 15, 4, 0)},
        {"fr-FR", "23/12/2026\t15:04:05", DateTime(2026, 12, 23, 15, 4, 5)},
        {"de-DE", "1.2.2026 0:00:00", DateTime(2026, 2, 1)},
        {"ja-JP", "2026/1/2 03:04:05", DateTime(2026, 1, 2, 3, 4, 5)},
        {"invariant", "12/23/2026 3:04:05 PM", DateTime(2026, 12, 23, 15, 4, 5)},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.culture << " \"" << c.text << "\"");
        const auto parsed = culture(c.culture).parse(c.text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(*parsed, c.expected);
    }
}

TEST(CultureTest, ParsingRefusesGarbageAndImpossibleDates) {
    // Blanks are tolerated around the text but a trailing newline is not. The eleven-digit month
    // does not fit in 32 bits, so it must be refused and not wrapped into some valid number. In
    // 20263:04:05 the missing blank lets the hour's digit run into the year.
    const std::pair<std::string_view, std::string_view> refused[] = {
        {"en-US", ""},
        {"en-US", "   "},
        {"en-US", "garbage"},
        {"en-US", "13/23/2026 3:04:05 PM"},  // month 13
        {"en-US", "2/29/2023 3:04:05 PM"},   // not a leap year
        {"en-US", "0/1/2026 3:04:05 PM"},
        {"en-US", "12/23/2026 13:04:05 PM"},  // 13 with a designator
        {"en-US", "12/23/2026 3:60:00 PM"},
        {"en-US", "12/23/2026 3:04:60 PM"},
        {"en-US", "12/23/2026 24:00:00"},
        {"en-US", "12/23/2026 3:04:05 PM x"},
        {"en-US", "12/23/2026 3:04:05 XM"},
        {"en-US", "12/23/2026 3:04:05 P"},
        {"en-US", "12/23/2026 3:04:"},
        {"en-US", "12/23/2026 3"},
        {"en-US", "12/23/2026 PM"},
        {"en-US", "12/23/2026 -3:04:05 PM"},
        {"en-US", "12-23-2026 3:04:05 PM"},
        {"en-US", "12/23/26 3:04:05 PM"},     // two-digit year
        {"en-US", "12/23/02026 3:04:05 PM"},  // five-digit year
        {"en-US", "123/23/2026 3:04:05 PM"},
        {"en-US", "12/23/20263:04:05 PM"},
        {"en-US", "12/23/2026 3:04:05 PM\n"},
        {"en-US", "99999999999/1/2026"},
        {"en-US", "\xEF\xBC\x91/1/2026"},    // fullwidth digit
        {"en-GB", "23/12/2026 3:04:05 PM"},  // no designators in 24-hour cultures
        {"en-GB", "12/23/2026 15:04:05"},    // month 23
        {"de-DE", "23/12/2026 15:04:05"},    // wrong separator
        {"ja-JP", "23/12/2026 15:04:05"},    // year first
        {"ja-JP", "2026/02/30 15:04:05"},
        {"invariant", "12/23/2026 15:04:05.123"},
    };
    for (const auto& [name, text] : refused) {
        // A non-fatal check, so one text that is wrongly accepted does not hide the rows after it.
        // The quotes in the message make blank text visible.
        EXPECT_FALSE(culture(name).parse(text)) << name << " \"" << text << "\"";
    }
}

TEST(CultureTest, TextFromAnotherCultureDoesNotReadAsTheSameDate) {
    // A saved date read back after the culture changed: either refused or a
    // different date, never silently the same one.
    const DateTime d(2026, 12, 23, 15, 4, 5);
    // The text is 12/23/2026 3:04:05 PM. Read day first it asks for month 23, and it also has a
    // designator that en-GB does not take.
    EXPECT_FALSE(culture("en-GB").parse(culture("en-US").format(d)));
    EXPECT_FALSE(culture("en-US").parse(culture("de-DE").format(d)));
    // 4 March is written 04/03/2026 in en-GB and read month first as 3 April. Both numbers are at
    // most 12, so nothing in the text gives the swap away and the parse succeeds.
    const auto swapped = culture("invariant").parse(culture("en-GB").format(DateTime(2026, 3, 4)));
    ASSERT_TRUE(swapped);
    EXPECT_EQ(*swapped, DateTime(2026, 4, 3));
}

TEST(CultureTest, FindKnowsTheCulturesByName) {
    for (std::string_view name : {"en-US", "en-GB", "fr-FR", "de-DE", "ja-JP", "invariant"}) {
        const auto c = Culture::find(name);
        ASSERT_TRUE(c) << name;
        EXPECT_EQ(c->name(), name);
    }
    // Lookup ignores letter case, but the culture found reports its name in the standard spelling.
    EXPECT_EQ(Culture::find("EN-us")->name(), "en-US");
    EXPECT_EQ(Culture::find("")->name(), "invariant");
    EXPECT_EQ(Culture::defaultCulture().name(), "en-US");
    EXPECT_EQ(Culture::defaultCulture().pattern(), "M/d/yyyy h:mm:ss tt");
    // The whole name has to match: a bare language, an underscore, a trailing blank or an encoding
    // suffix is not trimmed or guessed at.
    for (std::string_view unknown : {"xx-YY", "en", "en_US", "en-US ", "de-DE.UTF-8"}) {
        EXPECT_FALSE(Culture::find(unknown)) << unknown;
    }
    // Ties the count to the list at the top of this test. A culture added to names() fails here
    // until the number is raised, while the round-trip walk picks it up by itself.
    EXPECT_EQ(Culture::names().size(), 6u);
}

}  // namespace
}  // namespace sl
