/*
 * Ties component types to the names scene data knows them by. Each registration pairs a type name
 * with field names and pointers to the members behind them. The strings are the data format: a
 * member can be renamed freely in code, but changing a string cuts off scenes that use the old
 * one.
 */
#include "engine/render/RenderComponents.h"

#include "engine/scene/Registration.h"

namespace engine {

ENGINE_REGISTRATION(RenderComponents, registry) {
    // The fields up to shininess live in the MeshLook base; only enabled is MeshRenderer's own. A
    // member added to MeshLook needs a line here too.
    registry.Register<MeshRenderer>("MeshRenderer")
        .Field("shape", &MeshRenderer::shape)
        .Field("size", &MeshRenderer::size)
        .Field("radius", &MeshRenderer::radius)
        .Field("arc", &MeshRenderer::arc)
        .Field("top", &MeshRenderer::top)
        .Field("segments", &MeshRenderer::segments)
        .Field("color", &MeshRenderer::color)
        .Field("texture", &MeshRenderer::texture)
        .Field("tiling", &MeshRenderer::tiling)
        .Field("unlit", &MeshRenderer::unlit)
        .Field("specular", &MeshRenderer::specular)
        .Field("shininess", &MeshRenderer::shininess)
        .Field("enabled", &MeshRenderer::enabled);

    registry.Register<DirectionalLight>("DirectionalLight")
        .Field("color", &DirectionalLight::color)
        .Field("intensity", &DirectionalLight::intensity);

    registry.Register<PointLight>("PointLight")
        .Field("color", &PointLight::color)
        .Field("intensity", &PointLight::intensity)
        .Field("range", &PointLight::range);

    registry.Register<Environment>("Environment")
        .Field("ambientColor", &Environment::ambientColor)
        .Field("ambientGroundColor", &Environment::ambientGroundColor)
        .Field("fogColor", &Environment::fogColor)
        .Field("fogStart", &Environment::fogStart)
        .Field("fogEnd", &Environment::fogEnd);
}

}  // namespace engine
