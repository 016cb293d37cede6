#include "Scripts/TitleAndClear/SceneChanger.h"

#include "engine/scene/Runtime.h"

namespace game {

void SceneChanger::ToTitleScene() { runtime().LoadScene(TITLE); }
void SceneChanger::ToGameScene() { runtime().LoadScene(GAME); }
void SceneChanger::ToClearScene() { runtime().LoadScene(CLEAR); }

}  // namespace game
