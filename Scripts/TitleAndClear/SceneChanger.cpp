/*
 * Lets scene data load one of three fixed scenes through a handler that takes no arguments; no
 * state is kept between calls.
 */
#include "Scripts/TitleAndClear/SceneChanger.h"

#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"

namespace game {

void SceneChanger::ToTitleScene() { runtime().LoadScene(TITLE); }
void SceneChanger::ToGameScene() { runtime().LoadScene(GAME); }
void SceneChanger::ToClearScene() { runtime().LoadScene(CLEAR); }

ENGINE_REGISTRATION(SceneChanger, registry) {
    // Scene data binds to these strings, so they must outlast a renamed method.
    registry.Register<SceneChanger>("SceneChanger")
        .Handler("ToTitleScene", &SceneChanger::ToTitleScene)
        .Handler("ToGameScene", &SceneChanger::ToGameScene)
        .Handler("ToClearScene", &SceneChanger::ToClearScene);
}

}  // namespace game
