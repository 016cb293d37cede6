#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance: meshes that share a shape, a texture and their lights are drawn together.
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec4 aUvTransform;  // scale, offset: the mesh's tiling and the piece drawn
layout(location = 12) in vec2 aMaterial;     // highlight strength and tightness
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uFogRange;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out float vFog;
flat out vec4 vColor;
flat out vec2 vMaterial;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vUv = aUv * aUvTransform.xy + aUvTransform.zw;
    vColor = aColor;
    vMaterial = aMaterial;
    // Linear fog, per vertex: no fog (0) unless the range is set.
    vFog = uFogRange.y > uFogRange.x
               ? clamp((distance(uCameraPosition, world.xyz) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0)
               : 0.0;
    gl_Position = uViewProjection * world;
}
