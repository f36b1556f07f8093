// Asset lookup with per-kind loaders and a cache.
#include "engine/core/asset_store.h"

namespace sl {

// Assets are cached by kind and name and shared by later callers. A miss runs the loader for that
// kind, and a null result is not cached, so the next request tries again.
std::shared_ptr<void> AssetStore::find(std::type_index kind, std::string_view name,
                                       std::string& error) {
    auto& cache = cache_[kind];
    if (auto it = cache.find(name); it != cache.end())
        return it->second;
    auto lit = loaders_.find(kind);
    if (lit == loaders_.end()) {
        error = "no asset '" + std::string(name) + "' of this kind";
        return nullptr;
    }
    auto asset = lit->second(*this, name, error);
    if (asset)
        cache_[kind][std::string(name)] = asset;
    return asset;
}

bool AssetStore::isSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The <= lets a trailing slash show up as an empty part: for "a/" the second pass starts at 2,
    // the size, and fails. Without that slash, start ends at size + 1.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos)
            end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

}  // namespace sl
