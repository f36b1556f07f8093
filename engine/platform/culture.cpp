// Culture tables and the formatter and parser for their general date-time pattern.
#include "engine/platform/culture.h"

#include <array>
#include <cstdio>

namespace sl {

// Writes and reads date-times in the general pattern of a few fixed cultures, without the system
// locale. A Culture is a pointer to a row of one constant table, and both directions are driven by
// that row's order, separator and flags. Formatting builds the date, then appends the time.
// Parsing runs a forward-only cursor over the text and gives up at the first mismatch, so no
// partial result gets out; it is looser than formatting about padding, blanks and missing times.
enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// The pattern is only reported to callers; format and parse work from the other fields, so a row's
// pattern and flags must be changed together.
struct CultureData {
    std::string_view name;
    std::string_view pattern;
    DateOrder order;
    char dateSeparator;
    bool padDate;      // dd and MM rather than d and M
    bool twelveHour;   // h ... tt rather than H or HH
    bool padHour;      // HH rather than H (24-hour patterns)
    bool designators;  // the parser accepts AM/PM
};

namespace {

constexpr std::array<CultureData, 6> kCultures{{
    {"en-US", "M/d/yyyy h:mm:ss tt", DateOrder::MonthDayYear, '/', false, true, false, true},
    {"en-GB", "dd/MM/yyyy HH:mm:ss", DateOrder::DayMonthYear, '/', true, false, true, false},
    {"fr-FR", "dd/MM/yyyy HH:mm:ss", DateOrder::DayMonthYear, '/', true, false, true, false},
    {"de-DE", "dd.MM.yyyy HH:mm:ss", DateOrder::DayMonthYear, '.', true, false, true, false},
    {"ja-JP", "yyyy/MM/dd H:mm:ss", DateOrder::YearMonthDay, '/', true, false, false, false},
    {"invariant", "MM/dd/yyyy HH:mm:ss", DateOrder::MonthDayYear, '/', true, false, true, true},
}};
// Both pointers pick rows by position, so inserting or reordering rows means adjusting these
// indices.
constexpr const CultureData* kDefault = &kCultures[0];
constexpr const CultureData* kInvariant = &kCultures[5];

// ASCII only and independent of the C locale, so culture names and AM/PM compare the same on every
// machine.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

// A cursor over the text being parsed; every read either advances or fails.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ == text_.size(); }

    // Skips blanks; returns how many were skipped.
    int skipBlanks() {
        int count = 0;
        while (skipOneBlank())
            ++count;
        return count;
    }

    // Leaves the position alone on failure, which lets parse probe for an optional character such
    // as the colon before the seconds.
    bool readChar(char c) {
        if (atEnd() || text_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }

    // minDigits..maxDigits ASCII digits, and no further digit after them.
    bool readNumber(int minDigits, int maxDigits, int& value) {
        int digits = 0;
        value = 0;
        while (!atEnd() && isDigit(text_[pos_])) {
            // Checked before the digit is added, so the value cannot overflow at the widths parse
            // uses. With a maximum of 2, "123" fails at the 3 instead of yielding 12.
            if (++digits > maxDigits)
                return false;
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        return digits >= minDigits;
    }

    // "AM" or "PM" in any case; sets pm.
    bool readDesignator(bool& pm) {
        // The position never passes the end of the text, so this unsigned subtraction cannot wrap.
        if (text_.size() - pos_ < 2)
            return false;
        const std::string_view word = text_.substr(pos_, 2);
        if (equalsIgnoringCase(word, "AM")) {
            pm = false;
        } else if (equalsIgnoringCase(word, "PM")) {
            pm = true;
        } else {
            return false;
        }
        pos_ += 2;
        return true;
    }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    bool skipOneBlank() {
        const std::string_view rest = text_.substr(pos_);
        // Space, tab, no-break space (U+00A0) and narrow no-break space (U+202F),
        // which some systems put before AM/PM.
        for (std::string_view blank : {" ", "\t", "\xC2\xA0", "\xE2\x80\xAF"}) {
            // Steps over the whole UTF-8 sequence, two or three bytes for the no-break spaces, and
            // counts it as one blank.
            if (rest.starts_with(blank)) {
                pos_ += blank.size();
                return true;
            }
        }
        return false;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace

std::optional<Culture> Culture::find(std::string_view name) {
    // An empty name selects the invariant culture, whereas an unknown one gives no culture at all.
    if (name.empty())
        return Culture(kInvariant);
    for (const CultureData& data : kCultures) {
        if (equalsIgnoringCase(name, data.name))
            return Culture(&data);
    }
    return std::nullopt;
}

std::vector<std::string_view> Culture::names() {
    std::vector<std::string_view> result;
    for (const CultureData& data : kCultures)
        result.push_back(data.name);
    return result;
}

Culture Culture::defaultCulture() {
    return Culture(kDefault);
}

Culture Culture::invariant() {
    return Culture(kInvariant);
}

std::string_view Culture::name() const {
    return data_->name;
}

std::string_view Culture::pattern() const {
    return data_->pattern;
}

std::string Culture::format(DateTime value) const {
    const CultureData& c = *data_;
    const char* dayMonth = c.padDate ? "%02d" : "%d";
    char day[8], month[8], year[8];
    std::snprintf(day, sizeof day, dayMonth, value.day());
    std::snprintf(month, sizeof month, dayMonth, value.month());
    std::snprintf(year, sizeof year, "%04d", value.year());

    // Terminated as a C string so it can be appended; each concatenation below starts from a
    // std::string because two char arrays cannot be added.
    const char sep[2] = {c.dateSeparator, '\0'};
    std::string text;
    switch (c.order) {
        case DateOrder::MonthDayYear:
            text = std::string(month) + sep + day + sep + year;
            break;
        case DateOrder::DayMonthYear:
            text = std::string(day) + sep + month + sep + year;
            break;
        case DateOrder::YearMonthDay:
            text = std::string(year) + sep + month + sep + day;
            break;
    }

    char time[32];
    if (c.twelveHour) {
        // Hours 0 and 12 both show as 12, told apart by the designator: 0 is 12 AM, 12 is 12 PM
        // and 13 is 1 PM.
        const int hour12 = value.hour() % 12 == 0 ? 12 : value.hour() % 12;
        std::snprintf(time, sizeof time, " %d:%02d:%02d %s", hour12, value.minute(), value.second(),
                      value.hour() < 12 ? "AM" : "PM");
    } else {
        std::snprintf(time, sizeof time, c.padHour ? " %02d:%02d:%02d" : " %d:%02d:%02d",
                      value.hour(), value.minute(), value.second());
    }
    return text + time;
}

std::optional<DateTime> Culture::parse(std::string_view text) const {
    const CultureData& c = *data_;
    Reader in(text);
    in.skipBlanks();

    int first = 0, second = 0, third = 0;
    const bool yearFirst = c.order == DateOrder::YearMonthDay;
    // The year needs exactly four digits wherever it stands, while day and month may have one or
    // two even in padded cultures.
    if (!in.readNumber(yearFirst ? 4 : 1, yearFirst ? 4 : 2, first))
        return std::nullopt;
    if (!in.readChar(c.dateSeparator) || !in.readNumber(1, 2, second))
        return std::nullopt;
    if (!in.readChar(c.dateSeparator))
        return std::nullopt;
    if (!in.readNumber(yearFirst ? 1 : 4, yearFirst ? 2 : 4, third))
        return std::nullopt;

    // The three numbers in the culture's order.
    const bool dayFirst = c.order == DateOrder::DayMonthYear;
    // "3/4/2024" is March 4 when the month comes first and 3 April when the day does.
    const int year = yearFirst ? first : third;
    const int month = yearFirst ? second : (dayFirst ? second : first);
    const int day = yearFirst ? third : (dayFirst ? first : second);

    int hour = 0, minute = 0, secondOfMinute = 0;
    // Trailing blanks after a bare date are fine and leave the time at midnight, but a time must
    // be set off by at least one blank.
    const bool blankAfterDate = in.skipBlanks() > 0;
    if (!in.atEnd()) {
        if (!blankAfterDate)
            return std::nullopt;
        if (!in.readNumber(1, 2, hour) || !in.readChar(':') || !in.readNumber(1, 2, minute))
            return std::nullopt;
        // Seconds are optional, yet a colon commits to them: "10:30" gives 0 seconds and "10:30:"
        // is refused.
        if (in.readChar(':') && !in.readNumber(1, 2, secondOfMinute))
            return std::nullopt;
        in.skipBlanks();
        bool pm = false;
        // The designator is optional, so "14:30" also parses in a twelve-hour culture. Where
        // designators are not accepted, the letters stay unread and fail the end check below.
        if (c.designators && in.readDesignator(pm)) {
            if (hour > 12)
                return std::nullopt;
            // 1 PM becomes 13 and 12 PM stays 12; 12 AM becomes 0 in the next test.
            if (pm && hour < 12)
                hour += 12;
            if (!pm && hour == 12)
                hour = 0;
            in.skipBlanks();
        }
        if (!in.atEnd())
            return std::nullopt;
    }
    // Nothing above checks calendar or clock ranges, so month 13 or minute 75 gets this far and
    // the outcome is whatever tryFromParts returns.
    return DateTime::tryFromParts(year, month, day, hour, minute, secondOfMinute);
}

}  // namespace sl
