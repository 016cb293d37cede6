#pragma once
// The shipped scenes loaded as the game loads them, from the content folder.

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "tests/support/GameTest.h"

namespace game::testing {

// 48 density-independent points on a phone 390 points wide, in the 1080-wide layout.
inline constexpr float kMinTapSize = 48.0f * 1080.0f / 390.0f;

class ContentTest : public GameTest {
protected:
    ContentTest() : GameTest(TATAMI_CONTENT_DIR) {}

    // Loads a shipped scene and runs its first frames; every error line is a failure.
    void LoadContentScene(const std::string& name) {
        ASSERT_TRUE(runtime_.LoadSceneNow(name)) << name;
        Frames(2);
        for (const std::string& e : log_.ErrorTexts()) ADD_FAILURE() << name << ": " << e;
    }

    // Any object of that name, shown or hidden.
    engine::GameObject* FindAny(const std::string& name) {
        engine::GameObject* found = nullptr;
        scene().ForEachObject([&](engine::GameObject& o) {
            if (!found && o.name() == name) found = &o;
        });
        return found;
    }
    std::vector<engine::GameObject*> FindAllAny(const std::string& name) {
        std::vector<engine::GameObject*> found;
        scene().ForEachObject([&](engine::GameObject& o) {
            if (o.name() == name) found.push_back(&o);
        });
        return found;
    }
    engine::GameObject& At(const std::string& path) {
        engine::GameObject* o = scene().FindByPath(path);
        if (!o) ADD_FAILURE() << "no object at " << path;
        return o ? *o : *FindAny("SaveManager");
    }

    // The rect, in reference units, that a collider's box covers on screen through camera.
    static engine::UiRect ScreenRectOf(const engine::BoxCollider& box, const engine::Camera& camera) {
        engine::UiRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
        const glm::vec3 h = box.size * 0.5f;
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner = box.center + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
            glm::vec2 p;
            camera.WorldToViewportPoint(box.transform().TransformPoint(corner), p);
            r.min = glm::min(r.min, p);
            r.max = glm::max(r.max, p);
        }
        return r;
    }
};

}  // namespace game::testing
