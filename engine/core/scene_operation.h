// The handle of a background scene load: done once the scene has replaced the
// previous one.
#pragma once

namespace sl {

struct SceneOperation {
    int buildIndex = -1;
    bool isDone = false;
    /// 0 while waiting, 1 when done.
    float progress = 0;
    /// Set when the load failed (the previous scene stays).
    bool failed = false;
};

}  // namespace sl
