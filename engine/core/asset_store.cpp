// Asset lookup with per-kind loaders and a cache.
#include "engine/core/asset_store.h"

namespace sl {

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

}  // namespace sl
