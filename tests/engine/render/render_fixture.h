// A world with the render module registered and a render system, plus
// helpers that place cubes and cameras.
#pragma once

#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registration.h"
#include "engine/render/render_system.h"
#include "tests/support/world_fixture.h"

namespace sl::test {

class RenderFixture : public WorldFixture {
protected:
    RenderFixture() {
        registerRenderComponents(registry);
        registerRenderAssets(world.assets());
        render = &ensureRenderSystem(world);
    }

    /// A unit cube renderer at `position`, drawn with `material` (by asset name).
    MeshRenderer& cubeAt(Vec3 position, const std::string& material = "Default") {
        Object& o = world.createObject("Cube");
        o.transform().setPosition(position);
        o.addComponent<MeshFilter>().setSharedMesh(world.assets().get<Mesh>("cube"));
        auto& r = o.addComponent<MeshRenderer>();
        r.setSharedMaterial(world.assets().get<Material>(material));
        return r;
    }

    /// A camera at `position` looking along rotation * +z.
    Camera& cameraAt(Vec3 position, Quat rotation = {}, const std::string& tag = "MainCamera") {
        Object& o = world.createObject("Camera");
        o.setTag(tag);
        o.transform().setPositionAndRotation(position, rotation);
        return o.addComponent<Camera>();
    }

    RenderSystem* render = nullptr;
};

}  // namespace sl::test
