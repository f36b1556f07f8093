// The text form of dates and times in a few cultures: the general pattern to the
// second (what a phone shows for "date and time") and its strict parsing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/date_time.h"

namespace sl {

struct CultureData;

/// A culture's general date-and-time pattern. Cheap to copy; refers to a fixed
/// table. Formatting ignores the kind and anything below the second.
///
///   en-US      M/d/yyyy h:mm:ss tt   12/23/2026 3:04:05 PM
///   en-GB      dd/MM/yyyy HH:mm:ss   23/12/2026 15:04:05
///   fr-FR      dd/MM/yyyy HH:mm:ss   23/12/2026 15:04:05
///   de-DE      dd.MM.yyyy HH:mm:ss   23.12.2026 15:04:05
///   ja-JP      yyyy/MM/dd H:mm:ss    2026/12/23 15:04:05
///   invariant  MM/dd/yyyy HH:mm:ss   12/23/2026 15:04:05
class Culture {
public:
    /// A culture by name, case-insensitive: the names above; "" also names the
    /// invariant culture. None for any other name (the caller reports it).
    static std::optional<Culture> find(std::string_view name);
    /// The names find() accepts, for error messages.
    static std::vector<std::string_view> names();
    /// en-US, used when no culture is chosen.
    static Culture defaultCulture();
    static Culture invariant();

    std::string_view name() const;
    /// The general pattern in the usual notation ("M/d/yyyy h:mm:ss tt").
    std::string_view pattern() const;

    /// The date and time in this culture's general pattern, to the second.
    std::string format(DateTime value) const;

    /// Reads text in this culture's general pattern; the result has the
    /// unspecified kind. Accepted beyond the exact pattern: one or two digits for
    /// day, month, hour, minute and second; missing seconds; a missing time
    /// (midnight); surrounding and repeated blanks (space, tab, no-break spaces);
    /// for en-US and the invariant culture an AM/PM designator in any case,
    /// with or without a blank before it, or none with a 24-hour hour. The year
    /// must have four digits and the separators must be the culture's. Anything
    /// else, including dates not in the calendar, gives none.
    std::optional<DateTime> parse(std::string_view text) const;

    bool operator==(const Culture& o) const { return data_ == o.data_; }

private:
    explicit Culture(const CultureData* data) : data_(data) {}
    const CultureData* data_;
};

}  // namespace sl
