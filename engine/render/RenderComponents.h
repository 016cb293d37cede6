#pragma once
// What scene data says about how the room looks: meshes, lights and the scene-wide
// ambient light and fog. The renderer reads these; nothing here needs a GPU.
//
//   { "type": "MeshRenderer", "shape": "roundedBox", "size": [4, 6, 0.2], "radius": 0.05,
//     "color": [0.9, 0.85, 0.7], "texture": "fusuma-paper", "tiling": [1, 1] }
//   { "type": "PointLight", "color": [1, 0.9, 0.7], "intensity": 1.5, "range": 3 }
//   { "type": "DirectionalLight", "intensity": 0.8 }      // shines along the object's forward
//   { "type": "Environment", "ambientColor": [0.35, 0.33, 0.3], "fogEnd": 0 }

#include <string>

#include <glm/glm.hpp>

#include "engine/render/MeshGeometry.h"
#include "engine/scene/Component.h"

namespace engine {

// How a mesh is drawn: its shape and its surface. A copy of a part that only has to look the
// same (Scripts/Feedback/LeavingPart) takes all of it as one value.
struct MeshLook {
    MeshShape shape = MeshShape::Box;
    glm::vec3 size{1.0f};
    float radius = 0.1f;
    float arc = 360.0f;
    float top = 0.0f;
    int segments = 48;        // around round shapes, at most: fewer when it shows small
    glm::vec4 color{1.0f};    // multiplies the texture; alpha below 1 draws see-through
    std::string texture;      // a drawing's name; empty: the colour alone
    glm::vec2 tiling{1.0f};   // texture repeats across each face
    bool unlit = false;       // shows its colour as is (paper with a light behind it)
    float specular = 0.15f;   // highlight strength
    float shininess = 24.0f;  // highlight tightness

    MeshParams Params() const { return {shape, size, radius, arc, top, segments}; }
};

class MeshRenderer : public Component, public MeshLook {
public:
    bool enabled = true;

    MeshLook& look() { return *this; }
    const MeshLook& look() const { return *this; }
};

// Light from far away along the object's forward direction. The strongest shown one lights
// the room.
class DirectionalLight : public Component {
public:
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
};

// Light from the object's position, fading out to nothing at range. Shown and hidden with
// its object (a cupboard's light comes on with the cupboard's open state).
class PointLight : public Component {
public:
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    float range = 5.0f;
};

// The scene's light that comes from everywhere, and its fog. The first shown one counts.
class Environment : public Component {
public:
    glm::vec3 ambientColor{0.35f};
    // Ambient light from below (surfaces facing down); negative: the same as ambientColor.
    glm::vec3 ambientGroundColor{-1.0f};
    glm::vec3 fogColor{0.0f};
    float fogStart = 0.0f;
    float fogEnd = 0.0f;  // no fog unless fogEnd > fogStart

    glm::vec3 GroundColor() const { return ambientGroundColor.x < 0.0f ? ambientColor : ambientGroundColor; }
    bool HasFog() const { return fogEnd > fogStart; }
};

}  // namespace engine
