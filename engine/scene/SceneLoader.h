#pragma once
// Scene files: JSON with comments, read into a definition, then built into a Scene.
//
//   { "scene": "GameScene",
//     "include": ["room/closet.json"],          // relative to this file; their objects
//                                               // and templates join this scene's
//     "objects": [ { "name": "Closet", "tag": "Untagged", "active": true,
//                    "position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z],
//                    "template": "Base",        // optional: start from a template
//                    "components": [ { "type": "BoxCollider", "size": [1, 2, 1],
//                                      "onTap": { "target": "Closet#Closet", "method": "OnClick" } } ],
//                    "children": [ ... ] } ],
//     // a component with a field named "type" of its own gives its type as "component":
//     //   { "component": "Pickup", "type": "Pencil" }
//     "templates": { "BackButton": { ...an object... } } }
//
// References: "Root/Child" is an object by its path from a root object, "Root/Child#Type" a
// component of that object ("Root/Child" alone: the first component that fits), "@Name" a
// template. Inside a template, "~" is the instance's own root ("~/Arrow#Image").
// Errors name the file, the object path and the field. A file larger than
// kMaxSceneFileBytes or nesting deeper than kMaxJsonDepth is refused whole.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"

namespace engine {

class SceneDefinition;

// The most one scene file may hold; the largest the game ships is under 70 KB.
inline constexpr std::size_t kMaxSceneFileBytes = 4 * 1024 * 1024;

struct SceneReadResult {
    std::shared_ptr<const SceneDefinition> definition;  // null when the file could not be read at all
    std::vector<std::string> errors;
};

// Reads a scene file and everything it includes.
SceneReadResult ReadSceneFile(const std::string& path);
// The same from text (tests, tools); includes are relative to baseDir.
SceneReadResult ReadSceneText(std::string_view text, const std::string& sourceName, const std::string& baseDir = ".");

// The scene's name as the file declares it ("" when absent).
const std::string& SceneDefinitionName(const SceneDefinition& definition);

// Builds every object of the definition into the scene, which has not started yet. Bad
// fields, unknown types and dangling references are reported in errors and skipped; the
// rest is built. Templates are checked against the registry as well, and keep it alive for
// the instances the game makes of them later.
std::vector<std::string> BuildScene(const std::shared_ptr<const SceneDefinition>& definition, Scene& scene,
                                    std::shared_ptr<const Registry> registry);
// With the registry of the scene's runtime (Services::registry).
std::vector<std::string> BuildScene(const std::shared_ptr<const SceneDefinition>& definition, Scene& scene);

}  // namespace engine
