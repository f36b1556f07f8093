// The children a scene entry defers ("deferredChildren"): where they stand in
// the kept parse of their file, built by a FileBuilder when asked.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/content_loader.h"
#include "engine/core/deferred_children.h"
#include "engine/core/field_codec.h"

namespace sl {

/// Holds the file's parse, so it outlives neither its loader nor the file's edits.
class DeferredScenePart final : public DeferredPart {
public:
    DeferredScenePart(const ContentLoader& loader, std::shared_ptr<const Json> doc,
                      const Json& entries, std::string file, std::vector<std::string> path)
        : project_(loader.project_),
          parsed_(loader.parsed_),
          doc_(std::move(doc)),
          entries_(entries),
          file_(std::move(file)),
          path_(std::move(path)) {}

    bool build(Object& parent, const std::vector<std::unique_ptr<Object>>& sceneRoots,
               std::vector<std::unique_ptr<Object>>& children, std::string& error) const override;

private:
    std::shared_ptr<const Project> project_;
    std::shared_ptr<ParsedScenes> parsed_;
    std::shared_ptr<const Json> doc_;  // keeps entries_ alive
    const Json& entries_;
    std::string file_;
    std::vector<std::string> path_;  // JSON path of entries_
};

}  // namespace sl
