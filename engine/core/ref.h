// Weak references to engine objects and components: a Ref reads as null once
// its target has been destroyed, so long-lived links never dangle.
#pragma once

#include <memory>

namespace sl {

/// Shared flag that stays true while the owner lives. Owners flip it when they
/// are destroyed; every Ref holding it then reads as null.
using LifeToken = std::shared_ptr<bool>;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// A reference to `target` (may be null). T must offer lifeToken().
    Ref(T* target) : ptr_(target) {
        if (target)
            token_ = target->lifeToken();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.get())) {}

    /// The target, or null when none was set or it has been destroyed.
    T* get() const { return token_ && *token_ ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    /// True when a target was set, even if it has died since (for diagnostics).
    bool wasSet() const { return ptr_ != nullptr; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

private:
    T* ptr_ = nullptr;
    LifeToken token_;
};

}  // namespace sl
