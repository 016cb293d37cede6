// Lighting happens in linear light; colours in scene data and drawings are sRGB. Built in
// variants: the renderer puts "#version 300 es" and the defines POINT_LIGHTS, UNLIT and
// TEXTURED in front of it. Loops of a fixed count unroll, and llvmpipe runs the lanes of a
// dynamic loop or branch both ways, paying for every light up to the largest count. Unused
// light slots have no colour.
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in float vFog;
flat in vec4 vColor;
flat in vec2 vMaterial;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
#if POINT_LIGHTS > 0
uniform vec4 uPointPositionRange[POINT_LIGHTS];  // xyz, 1 / range^2
uniform vec3 uPointColor[POINT_LIGHTS];
#endif
uniform vec3 uFogColor;
out vec4 fragColor;

// Gamma 2 instead of the exact sRGB curve: a multiply and a square root per pixel instead
// of two pow() calls, which llvmpipe (and a phone) feel; the difference is slight.
vec3 ToLinear(vec3 c) { return c * c; }

vec3 Shade(vec3 albedo, vec3 n, vec3 v, vec3 l, vec3 radiance) {
    float diffuse = max(dot(n, l), 0.0);
    vec3 h = normalize(l + v);
    // Blinn-Phong's highlight with Schlick's stand-in for pow(x, shininess): one division
    // where pow costs a log and an exp per pixel and light on a software rasteriser.
    float x = max(dot(n, h), 0.0);
    float highlight = vMaterial.x * x / (vMaterial.y - vMaterial.y * x + x);
    return radiance * diffuse * (albedo + vec3(highlight));
}

void main() {
    // Drawings are premultiplied. With gamma 2, lighting a premultiplied colour gives the
    // premultiplied lit colour (highlights aside), so no division by alpha is needed.
#if TEXTURED
    vec4 texel = texture(uTexture, vUv);
#else
    vec4 texel = vec4(1.0);
#endif
    vec3 albedo = ToLinear(vColor.rgb * texel.rgb);
    float alpha = vColor.a * texel.a;
#if UNLIT
    vec3 color = albedo;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPosition - vWorld);
    vec3 color = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) * albedo;
    color += Shade(albedo, n, v, -uLightDirection, uLightColor);
#if POINT_LIGHTS > 0
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 toLight = uPointPositionRange[i].xyz - vWorld;
        float d2 = dot(toLight, toLight);
        float fade = clamp(1.0 - d2 * uPointPositionRange[i].w, 0.0, 1.0);
        // Inverse-square falloff, windowed to reach zero at the range.
        float attenuation = fade * fade / (1.0 + d2);
        color += Shade(albedo, n, v, toLight * inversesqrt(max(d2, 1e-8)), uPointColor[i] * attenuation);
    }
#endif
#endif
    color = mix(color, uFogColor, vFog);
    color = sqrt(clamp(color, 0.0, 1.0));
    fragColor = vec4(color * vColor.a, alpha);
}
