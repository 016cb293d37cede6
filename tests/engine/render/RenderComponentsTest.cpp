/*
 * Follows render components from scene text to live objects: the JSON is read into a definition,
 * BuildScene turns that into objects using the registry, and the resulting component fields are
 * compared with the text. One object is valid and the other names an unknown shape, so the same
 * run also shows that a bad value is reported without losing the good object.
 */
#include <gtest/gtest.h>

#include "engine/platform/EngineComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

TEST(RenderComponents, SceneFilesSetEveryField) {
    auto registry = std::make_shared<Registry>();
    // The registry has to be filled before BuildScene, which is handed it to build the components
    // named by each "type" string.
    RegisterEngineComponents(*registry);
    const SceneReadResult read = ReadSceneText(R"({ "scene": "Look", "objects": [
        { "name": "Lantern", "components": [
            { "type": "MeshRenderer", "shape": "torusSegment", "size": [1, 2, 3], "radius": 0.2, "arc": 90, "top": 0.5,
              "segments": 12, "color": [1, 0.5, 0.25], "texture": "washi", "tiling": [2, 3], "unlit": true,
              "specular": 0.4, "shininess": 8, "enabled": false },
            { "type": "PointLight", "color": [1, 0.8, 0.6], "intensity": 2, "range": 4 },
            { "type": "DirectionalLight", "color": [0.9, 0.9, 1], "intensity": 0.5 },
            { "type": "Environment", "ambientColor": [0.3, 0.3, 0.3], "fogColor": [0.1, 0.1, 0.1], "fogStart": 2, "fogEnd": 9 } ] },
        { "name": "Bad", "components": [ { "type": "MeshRenderer", "shape": "teapot" } ] } ] })",
                                               "look.json");
    // The unknown shape passes this stage, because the text is well formed; it is only reported
    // when the scene is built.
    ASSERT_TRUE(read.errors.empty());
    Runtime runtime;
    Scene scene(runtime, "Look");
    const std::vector<std::string> errors = BuildScene(read.definition, scene, registry);
    // Exactly one error also means that no value on Lantern was rejected.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("teapot"), std::string::npos) << errors[0];

    GameObject* lantern = scene.FindByPath("Lantern");
    auto* mesh = lantern->GetComponent<MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    // Radius, arc and top hold different numbers (0.2, 90, 0.5), so a mix-up between these floats
    // would show.
    const MeshParams params = mesh->Params();
    EXPECT_EQ(params.shape, MeshShape::TorusSegment);
    EXPECT_EQ(params.size, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(params.radius, 0.2f);
    EXPECT_FLOAT_EQ(params.arc, 90.0f);
    EXPECT_FLOAT_EQ(params.top, 0.5f);
    EXPECT_EQ(params.segments, 12);
    // The file gives three colour numbers, and the missing alpha comes out as 1, which is opaque.
    EXPECT_EQ(mesh->color, glm::vec4(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(mesh->texture, "washi");
    EXPECT_EQ(mesh->tiling, glm::vec2(2, 3));
    EXPECT_TRUE(mesh->unlit);
    // The file switches this component off, yet GetComponent above still finds it.
    EXPECT_FALSE(mesh->enabled);
    EXPECT_FLOAT_EQ(mesh->specular, 0.4f);
    EXPECT_FLOAT_EQ(mesh->shininess, 8.0f);
    EXPECT_FLOAT_EQ(lantern->GetComponent<PointLight>()->range, 4.0f);
    EXPECT_FLOAT_EQ(lantern->GetComponent<DirectionalLight>()->intensity, 0.5f);
    const auto* env = lantern->GetComponent<Environment>();
    EXPECT_TRUE(env->HasFog());
    EXPECT_EQ(env->GroundColor(), glm::vec3(0.3f));  // no ground colour given: the ambient colour
}

}  // namespace engine
