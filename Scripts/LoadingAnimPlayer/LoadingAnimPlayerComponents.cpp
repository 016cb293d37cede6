/*
 * Registers the loading animation's two fields and three handlers with a registry the caller
 * passes in; the quoted names are the keys scene data uses, so renaming one breaks its bindings.
 */
#include "Scripts/LoadingAnimPlayer/LoadingAnimPlayer.h"
#include "engine/scene/Registry.h"

namespace game {

void RegisterLoadingAnimPlayerComponents(engine::Registry& registry) {
    registry.Register<LoadingAnimPlayer>("LoadingAnimPlayer")
        .Field("loadingImages", &LoadingAnimPlayer::loadingImages)
        .Field("loadingImageCanvas", &LoadingAnimPlayer::loadingImageCanvas)
        .Handler("PlayAnimation", &LoadingAnimPlayer::PlayAnimation)
        .Handler("StopAnimation", &LoadingAnimPlayer::StopAnimation)
        .Handler("LoadingImageCanvasActive", &LoadingAnimPlayer::LoadingImageCanvasActive);
}

}  // namespace game
