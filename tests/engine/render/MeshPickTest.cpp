#include <gtest/gtest.h>

#include "engine/render/MeshPick.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

MeshRenderer& AddMesh(Scene& scene, const std::string& name, MeshShape shape, glm::vec3 position, glm::vec3 size) {
    GameObject& o = scene.CreateObject(name);
    o.transform().SetLocalPosition(position);
    auto& mesh = o.AddComponent<MeshRenderer>();
    mesh.shape = shape;
    mesh.size = size;
    return mesh;
}

// A ray along +z from the origin, as a camera at the origin looks.
const Ray kForward{{0, 0, 0}, {0, 0, 1}};

TEST(MeshPick, TheNearestDrawnFaceAsTheRendererShowsIt) {
    Runtime runtime;
    Scene scene(runtime, "Pick");
    MeshPicker picker;
    AddMesh(scene, "Far", MeshShape::Box, {0, 0, 10}, glm::vec3(2));
    MeshRenderer& near = AddMesh(scene, "Near", MeshShape::Box, {0, 0, 5}, glm::vec3(2));
    std::optional<MeshPickHit> hit = picker.Nearest(scene, kForward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->renderer->gameObject(), &near.gameObject());
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);

    // What the renderer leaves out hides nothing: switched off, hidden, see-through, or nearer
    // than the near plane.
    near.enabled = false;
    EXPECT_EQ(picker.Nearest(scene, kForward)->renderer->gameObject().name(), "Far");
    near.enabled = true;
    near.color.w = 0.3f;
    EXPECT_EQ(picker.Nearest(scene, kForward)->renderer->gameObject().name(), "Far");
    near.color.w = 1.0f;
    near.gameObject().SetActive(false);
    EXPECT_EQ(picker.Nearest(scene, kForward)->renderer->gameObject().name(), "Far");
    near.gameObject().SetActive(true);
    EXPECT_EQ(picker.Nearest(scene, kForward, 4.5f)->renderer->gameObject().name(), "Far");
}

TEST(MeshPick, ClosedShapesShowTheirOuterFacesAndPlanesBothSides) {
    Runtime runtime;
    Scene scene(runtime, "Pick");
    MeshPicker picker;
    // From inside a box its faces are culled: only the far wall shows.
    MeshRenderer& around = AddMesh(scene, "Around", MeshShape::Sphere, {0, 0, 0}, glm::vec3(3));
    AddMesh(scene, "Wall", MeshShape::Box, {0, 0, 8}, glm::vec3(4, 4, 1));
    EXPECT_EQ(picker.Nearest(scene, kForward)->renderer->gameObject().name(), "Wall");
    around.gameObject().SetActive(false);
    // A quad faces -z, but is drawn from both sides.
    MeshRenderer& quad = AddMesh(scene, "Quad", MeshShape::Quad, {0, 0, 3}, glm::vec3(1));
    EXPECT_NEAR(picker.Raycast(quad, kForward).value_or(-1), 3.0f, 1e-3f);
    EXPECT_NEAR(picker.Raycast(quad, Ray{{0, 0, 6}, {0, 0, -1}}).value_or(-1), 3.0f, 1e-3f);
    // Turned and scaled with its object; missed beside it.
    quad.transform().SetLocalScale({4, 4, 4});
    EXPECT_TRUE(picker.Raycast(quad, Ray{{1.5f, 0, 0}, {0, 0, 1}}));
    EXPECT_FALSE(picker.Raycast(quad, Ray{{2.5f, 0, 0}, {0, 0, 1}}));
}

}  // namespace
}  // namespace engine
