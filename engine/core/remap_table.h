// The table a hierarchy copy keeps from originals to their copies, read by the
// field codecs to point references inside the copy at the copy.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace sl {

/// Maps originals to copies (objects, transforms, components) while copying a
/// hierarchy. Filled while the copies are made, then only looked up: a sorted
/// list, one allocation for the whole copy instead of one per entry.
class RemapTable {
public:
    void reserve(size_t n) { entries_.reserve(n); }
    void clear() {
        entries_.clear();
        sorted_ = true;
    }
    void add(const void* original, void* copy) {
        entries_.emplace_back(original, copy);
        sorted_ = false;
    }
    /// The copy of `original`, or null when it was not copied.
    void* find(const void* original) const;
    size_t size() const { return entries_.size(); }

private:
    mutable std::vector<std::pair<const void*, void*>> entries_;
    mutable bool sorted_ = true;
};

}  // namespace sl
