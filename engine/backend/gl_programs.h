// The drawing layer's shader programs, compiled and linked once, with the
// locations of their uniforms. Needs a current OpenGL 3.3 core context.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace sl {

class GlPrograms {
public:
    /// Null with the compiler's or linker's message on failure.
    static std::unique_ptr<GlPrograms> create(std::string& error);
    ~GlPrograms();
    GlPrograms(const GlPrograms&) = delete;
    GlPrograms& operator=(const GlPrograms&) = delete;

    /// Instanced meshes: per vertex position, normal, colour; per instance
    /// model matrix (attributes 3-6), normal matrix (7-9) and colour (10).
    uint32_t mesh = 0;
    int32_t mViewProj = -1, mLift = -1, mUnlit = -1, mLight = -1;
    /// Blob shadows: a unit quad scaled onto the ground.
    uint32_t shadow = 0;
    int32_t sViewProj = -1, sDisc = -1, sStrength = -1;
    /// The interface: screen pixels, texture, colour; mode 1 for text.
    uint32_t ui = 0;
    int32_t uScreen = -1, uTex = -1, uMode = -1;

private:
    GlPrograms() = default;
};

}  // namespace sl
