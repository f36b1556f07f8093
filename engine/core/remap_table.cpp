// The copy table: sorted on the first look-up after it was filled.
#include "engine/core/remap_table.h"

#include <algorithm>
#include <functional>

namespace sl {

void* RemapTable::find(const void* original) const {
    if (!sorted_) {
        std::sort(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
            return std::less<const void*>()(a.first, b.first);
        });
        sorted_ = true;
    }
    auto it = std::lower_bound(
        entries_.begin(), entries_.end(), original,
        [](const auto& e, const void* key) { return std::less<const void*>()(e.first, key); });
    return it != entries_.end() && it->first == original ? it->second : nullptr;
}

}  // namespace sl
