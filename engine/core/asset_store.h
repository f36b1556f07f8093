// Shared, read-only assets (materials, meshes, sprites, clips, ...) by name.
// Each module registers a loader for its asset kinds; the store loads an asset
// the first time it is named and keeps it for the whole run.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace sl {

class AssetStore {
public:
    /// Loads the asset `name`; returns null with a message when it cannot.
    template <class T>
    using Loader =
        std::function<std::shared_ptr<T>(AssetStore&, std::string_view name, std::string& error)>;

    /// Folder the loaders read from (the game's assets/ folder).
    const std::filesystem::path& root() const { return root_; }
    void setRoot(std::filesystem::path root) { root_ = std::move(root); }

    template <class T>
    void setLoader(Loader<T> loader) {
        loaders_[std::type_index(typeid(T))] = [loader](AssetStore& s, std::string_view n,
                                                        std::string& e) {
            return std::static_pointer_cast<void>(loader(s, n, e));
        };
    }

    /// Adds an asset made in code (built-in meshes, generated sounds).
    template <class T>
    void add(std::string name, std::shared_ptr<T> asset) {
        cache_[std::type_index(typeid(T))][std::move(name)] = std::move(asset);
    }

    /// The asset of kind T called `name`, loading it on first use.
    template <class T>
    std::shared_ptr<T> get(std::string_view name, std::string* error = nullptr) {
        std::string e;
        auto p = std::static_pointer_cast<T>(find(std::type_index(typeid(T)), name, e));
        if (!p && error)
            *error = e;
        return p;
    }

    std::shared_ptr<void> find(std::type_index kind, std::string_view name, std::string& error);

    /// True when `name` is a relative path inside the assets folder: parts
    /// joined by '/', none empty, "." or "..", no backslash or NUL, not
    /// absolute. Loaders refuse other names, so content cannot reach outside.
    static bool isSafeName(std::string_view name);

private:
    using AnyLoader =
        std::function<std::shared_ptr<void>(AssetStore&, std::string_view, std::string&)>;
    std::filesystem::path root_ = "assets";
    std::unordered_map<std::type_index, AnyLoader> loaders_;
    std::unordered_map<std::type_index, std::map<std::string, std::shared_ptr<void>, std::less<>>>
        cache_;
};

/// A field holding a shared asset, authored by its name.
template <class T>
struct AssetRef {
    std::shared_ptr<T> asset;
    std::string name;

    T* get() const { return asset.get(); }
    T* operator->() const { return asset.get(); }
    explicit operator bool() const { return static_cast<bool>(asset); }
};

}  // namespace sl
