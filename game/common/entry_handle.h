// A handle on one entry of a shared catalogue that cannot dangle: it holds the
// catalogue weakly and the entry by place and name, and reads as null once the
// catalogue is gone or no longer holds that entry at that place. Statics that
// outlive scenes (the package on trial, the package in progress) keep these,
// never a raw pointer into the catalogue's list.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace sl::game {

/// `Catalogue` provides its list through `catalogueEntries(Catalogue&)`, found
/// by argument-dependent lookup where the handle is read; `Entry` has a `name`.
/// Both may be incomplete where the handle is only declared.
template <class Catalogue, class Entry>
class EntryHandle {
public:
    EntryHandle() = default;
    EntryHandle(std::nullptr_t) {}
    /// `entry` of `catalogue`; null when either is null or the catalogue does
    /// not hold that entry.
    EntryHandle(const std::shared_ptr<Catalogue>& catalogue, const Entry* entry) {
        if (!catalogue || !entry)
            return;
        auto& list = catalogueEntries(*catalogue);
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (&list[i] == entry) {
                catalogue_ = catalogue;
                index_ = i;
                name_ = entry->name;
                return;
            }
        }
    }

    /// The entry, or null once the catalogue is gone or changed under it.
    Entry* get() const {
        const std::shared_ptr<Catalogue> catalogue = catalogue_.lock();
        if (!catalogue)
            return nullptr;
        auto& list = catalogueEntries(*catalogue);
        if (index_ >= list.size() || list[index_].name != name_)
            return nullptr;
        return &list[index_];
    }
    Entry* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// Points at nothing again.
    void reset() { *this = EntryHandle(); }

    /// Null when it reads as null (a handle whose catalogue is gone is null too).
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    /// The same entry of the same catalogue.
    bool operator==(const EntryHandle& other) const {
        return !catalogue_.owner_before(other.catalogue_) &&
               !other.catalogue_.owner_before(catalogue_) && index_ == other.index_ &&
               name_ == other.name_;
    }

private:
    std::weak_ptr<Catalogue> catalogue_;
    std::size_t index_ = 0;
    std::string name_;
};

}  // namespace sl::game
