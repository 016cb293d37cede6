/*
 * Turns JSON scene files into a SceneDefinition and then into live objects in a Scene. Reading
 * comes first: DefinitionReader follows includes and gathers objects and templates, each tagged
 * with its source file, without touching a scene. BuildScene then runs a Builder, which creates
 * objects and components and queues their references until the objects exist. Each template
 * becomes an ObjectTemplate whose callback runs a Builder of its own at instantiation, and is also
 * dry-run once at load. Problems are collected as messages, and the rest of the work goes on.
 */
#include "engine/scene/SceneLoader.h"

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/DataReader.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Services.h"

namespace engine {

// A piece of JSON with the file it came from. Includes mix several files in one definition, and
// errors must still name the right one.
struct SourcedValue {
    DataValue value;
    std::string file;
};

class SceneDefinition {
public:
    std::string name;
    std::vector<SourcedValue> objects;
    std::unordered_map<std::string, SourcedValue> templates;
    // Declaration order, because the map has none that can be relied on: templates are registered
    // and checked in this sequence, which keeps the order of errors steady.
    std::vector<std::string> templateOrder;
};

const std::string& SceneDefinitionName(const SceneDefinition& definition) { return definition.name; }

namespace {

// ---- reading files -------------------------------------------------------------------

class DefinitionReader {
public:
    SceneReadResult result;

    // The definition is filled through this non-const pointer; result.definition stays null until
    // the top file has been read successfully.
    DefinitionReader() { definition_ = std::make_shared<SceneDefinition>(); }

    // Reads one file and, through ReadText, what it includes. False means that this file gave
    // nothing; the reason is already in result.errors.
    bool ReadFile(const std::string& path, bool top) {
        // Different spellings of one path, such as "room/../a.json" and "a.json", must give the
        // same key, or a cycle would go unnoticed.
        const std::string canonical = std::filesystem::weakly_canonical(path).string();
        // visiting_ holds the chain of includes open now: each one recurses.
        if (visiting_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
            result.errors.push_back(fmt::format("{}: includes nest deeper than {} files", path, kMaxJsonDepth));
            return false;
        }
        if (!visiting_.insert(canonical).second) {
            result.errors.push_back(path + ": included again from itself (an include cycle)");
            return false;
        }
        const FileRead file = ReadFileLimited(path, kMaxSceneFileBytes);
        bool ok = false;
        if (!file.Ok()) {
            result.errors.push_back(path + ": cannot read the scene file (" + file.problem + ")");
        } else {
            ok = ReadText(file.content, path, std::filesystem::path(path).parent_path().string(), top);
        }
        // Leaving the chain lets another file include this one again, since only a cycle is
        // refused. Its objects then join twice, and its templates are reported as declared twice.
        visiting_.erase(canonical);
        return ok;
    }

    // Adds the contents of one parsed file to the shared definition. A wrong key or entry is
    // reported and passed over, and the result is still true; only text that does not parse or is
    // not an object gives false.
    bool ReadText(std::string_view text, const std::string& source, const std::string& baseDir, bool top) {
        DataValue file;
        std::string error;
        if (!ParseDataValue(text, source, file, error)) {
            result.errors.push_back(error);
            return false;
        }
        if (!file.IsObject()) {
            result.errors.push_back(source + ": a scene file holds an object with \"objects\" and \"templates\"");
            return false;
        }
        for (auto& [key, value] : file.AsObject()) {
            if (key == "scene" && value.IsString()) {
                // An included file may have a "scene" name of its own; the top file's name is the
                // one kept.
                if (top) definition_->name = value.AsString();
            } else if (key == "include" && value.IsArray()) {
                for (const auto& include : value.AsArray()) {
                    if (!include.IsString()) {
                        result.errors.push_back(source + ": include: expected file names");
                        continue;
                    }
                    // The result is ignored on purpose of keeping the rest: a failed include
                    // leaves its errors, and the including file still counts as read. Paths start
                    // from the including file's folder, so "room/closet.json" can include
                    // "lamp.json" beside it.
                    ReadFile((std::filesystem::path(baseDir.empty() ? "." : baseDir) / include.AsString()).string(),
                             false);
                }
            } else if (key == "objects" && value.IsArray()) {
                for (const auto& object : value.AsArray()) definition_->objects.push_back({object, source});
            } else if (key == "templates" && value.IsObject()) {
                for (const auto& [name, def] : value.AsObject()) {
                    // On a duplicate the later declaration replaces the earlier one, while the
                    // name stays once in templateOrder, so the template is registered and checked
                    // once.
                    if (definition_->templates.count(name))
                        result.errors.push_back(source + ": template " + name + " is declared twice");
                    else
                        definition_->templateOrder.push_back(name);
                    definition_->templates[name] = {def, source};
                }
            } else {
                result.errors.push_back(source + ": unknown or malformed key \"" + key + "\"");
            }
        }
        return true;
    }

    std::shared_ptr<SceneDefinition> definition_;

private:
    // Canonical paths of the files open now, from the top file down to the current one. Its size
    // is therefore the include depth.
    std::set<std::string> visiting_;
};

// ---- building objects ----------------------------------------------------------------

// Where a value came from, for error messages.
struct Location {
    std::string file;
    std::string objectPath;
    std::string field;

    // Gives, for example, "a.json: Root/Closet: BoxCollider.size"; the field part is left out when
    // empty, and "(scene)" stands in for an empty object path.
    std::string Describe() const {
        std::string text = file + ": " + (objectPath.empty() ? "(scene)" : objectPath);
        if (!field.empty()) text += ": " + field;
        return text;
    }
};

// Builds definitions into the scene, and is the LoadContext that field readers call back for
// errors, references and templates. Call BuildObject as often as needed, then ResolvePending once.
// With validating set, the same code walks the data with null objects and throwaway components, so
// a check and a real build report field problems alike.
class Builder final : public LoadContext {
public:
    Builder(Scene& scene, const Registry& registry, const SceneDefinition& definition, std::vector<std::string>& errors)
        : scene_(scene), registry_(registry), definition_(definition), errors_(errors) {}

    const Registry* registry() const override { return &registry_; }
    const Services* services() const override { return &scene_.runtime().services(); }

    // Only checks (templates at load time): nothing is built into the scene.
    bool validating = false;
    // The instance root that "~" names, while building a template's instance.
    GameObject* instanceRoot = nullptr;
    // Not owned, and may be null; FindTemplate then skips the lookup.
    std::unordered_map<std::string, ObjectTemplate>* templates = nullptr;

    // Uses location_ as it stands, so the code must update location_ before it reads a value that
    // may fail.
    void Error(const std::string& message) override { errors_.push_back(location_.Describe() + ": " + message); }

    // The target may come later in the file, so the lookup waits for ResolvePending. The location
    // is copied now because location_ will have moved on by then. An object reference has no type
    // to match, hence the constant true.
    void ResolveObject(const std::string& path, std::function<void(GameObject&)> assign) override {
        pending_.push_back({location_, path, [assign = std::move(assign)](GameObject& o, std::string&) {
                                assign(o);
                                return true;
                            }});
    }

    // Queues a component reference. "Root/Closet#Image" gives the type name "Image", and accept
    // must take that very component; "Root/Closet", or a path ending in '#', gives an empty type
    // name, and the components are offered to accept in order until one is taken.
    void ResolveComponent(const std::string& path, std::function<bool(Component&)> accept,
                          const std::string& expected) override {
        const std::size_t hash = path.find('#');
        const std::string typeName = hash == std::string::npos ? std::string() : path.substr(hash + 1);
        pending_.push_back(
            {location_, path, [accept = std::move(accept), expected, typeName](GameObject& o, std::string& err) {
                 if (!typeName.empty()) {
                     Component* c = o.GetComponentByTypeName(typeName);
                     if (!c) {
                         err = "dangling reference: " + o.Path() + " has no component " + typeName;
                         return false;
                     }
                     if (accept(*c)) return true;
                     err = "expected " + expected + ", found " + typeName + " on " + o.Path();
                     return false;
                 }
                 for (std::size_t i = 0; i < o.ComponentCount(); ++i)
                     if (accept(o.ComponentAt(i))) return true;
                 err = "no component on " + o.Path() + " is " + expected;
                 return false;
             }});
        // Tells ResolvePending to cut the path at '#' before looking for the object. A plain
        // object reference keeps its path whole.
        pending_.back().componentPath = true;
    }

    ObjectTemplate FindTemplate(std::string_view name) override {
        if (templates) {
            auto it = templates->find(std::string(name));
            if (it != templates->end()) return it->second;
        }
        if (validating && definition_.templates.count(std::string(name)))
            return ObjectTemplate(std::string(name), [](Scene&, GameObject*) { return nullptr; });
        return {};
    }

    // Builds one object with its components and children, depth first, and returns it. Null means
    // that it could not be built or that this is a validating run, so callers that need the object
    // must test for it. Errors below the object do not undo it.
    GameObject* BuildObject(const DataValue& def, const std::string& file, GameObject* parent,
                            const std::string& parentPath) {
        location_ = {file, parentPath, ""};
        // The file's nesting is bounded when it is read, but templates add theirs to it.
        if (objectDepth_ >= kMaxJsonDepth) {
            Error(fmt::format("objects nest deeper than {} levels", kMaxJsonDepth));
            return nullptr;
        }
        // Counts this level down again on every return path, including the early error returns
        // below.
        struct DepthGuard {
            int& depth;
            explicit DepthGuard(int& d) : depth(d) { ++depth; }
            ~DepthGuard() { --depth; }
        } guard(objectDepth_);
        if (!def.IsObject()) {
            Error("expected an object, found " + def.Describe());
            return nullptr;
        }
        const DataValue* templateName = def.Get("template");
        const DataValue* nameValue = def.Get("name");
        std::string name;
        // An object made from a template may leave its name out and take the template's:
        // {"template": "BackButton"} is called "BackButton".
        if (nameValue && nameValue->IsString()) {
            name = nameValue->AsString();
        } else if (templateName && templateName->IsString()) {
            name = templateName->AsString();
        } else {
            Error("every object needs a \"name\"");
            return nullptr;
        }
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        location_ = {file, path, ""};

        GameObject* object = nullptr;
        if (templateName) {
            auto base = templateName->IsString() ? definition_.templates.find(templateName->AsString())
                                                 : definition_.templates.end();
            // A "template" value that is not a string also lands here, as it was given the end
            // iterator above.
            if (base == definition_.templates.end()) {
                Error("unknown template " + templateName->Describe());
                return nullptr;
            }
            // The count rises only while a template is being built inside another, so many uses
            // side by side cost nothing. A template that uses itself, directly or through a child,
            // is stopped at the 17th level instead of recursing without end.
            if (++templateDepth_ > 16) {
                Error("templates nest too deeply (a template that uses itself?)");
                --templateDepth_;
                return nullptr;
            }
            // The template is built first as a complete object, children included, and the keys of
            // this definition are applied over it. Position, tag and the like replace the
            // template's values, while components and children are added to the ones it brought.
            object = BuildObject(base->second.value, base->second.file, parent, parentPath);
            --templateDepth_;
            // Building the template moved location_ to the template's file; errors from here on
            // belong to the object that uses it.
            location_ = {file, path, ""};
            // A validating run has no object even on success, so it must go on to check the
            // remaining keys.
            if (!object && !validating) return nullptr;
            if (object) object->SetName(name);
        } else if (!validating) {
            object = &scene_.CreateObject(name, parent);
        }

        for (const auto& [key, value] : def.AsObject()) {
            location_.field = key;
            if (key == "name" || key == "template" || key == "components" || key == "children") continue;
            if (key == "tag") {
                std::string tag;
                // The read comes before the test of object, so that a validating run still reports
                // a value of the wrong type. The keys below follow the same order.
                if (FieldReader<std::string>::Read(value, *this, tag) && object) object->SetTag(tag);
            } else if (key == "active") {
                bool active = true;
                if (FieldReader<bool>::Read(value, *this, active) && object) object->SetActive(active);
            } else if (key == "position" || key == "rotation" || key == "scale") {
                glm::vec3 v(0.0f);
                if (!FieldReader<glm::vec3>::Read(value, *this, v) || !object) continue;
                if (key == "position") object->transform().SetLocalPosition(v);
                if (key == "rotation") object->transform().SetLocalEulerAngles(v);
                if (key == "scale") object->transform().SetLocalScale(v);
            } else {
                Error(
                    "unknown key (an object has name, tag, active, position, rotation, scale, template, "
                    "components, children)");
            }
        }
        // Otherwise later errors would name the last key of the loop.
        location_.field.clear();

        if (const DataValue* components = def.Get("components")) {
            if (!components->IsArray()) {
                location_.field = "components";
                Error("expected a list of components");
            } else {
                for (const DataValue& component : components->AsArray()) BuildComponent(component, file, path, object);
            }
        }
        if (const DataValue* children = def.Get("children")) {
            if (!children->IsArray()) {
                location_ = {file, path, "children"};
                Error("expected a list of objects");
            } else {
                // Each child is built on its own: one that fails is reported and its siblings
                // still follow. In a validating run the parent passed here is null.
                for (const DataValue& child : children->AsArray()) BuildObject(child, file, object, path);
            }
        }
        location_ = {file, path, ""};
        return object;
    }

    // Resolves every deferred reference; call once all objects exist.
    void ResolvePending() {
        for (auto& p : pending_) {
            // Restores the place where the reference was written, so that the message points there
            // and not at the object built last.
            location_ = p.location;
            std::string objectPath = p.path;
            if (p.componentPath) objectPath = p.path.substr(0, p.path.find('#'));
            GameObject* target = FindTarget(objectPath);
            if (!target) {
                // A template check has no instance, so "~" paths cannot be looked up and are let
                // pass. Other paths are searched in the scene, which BuildScene has already
                // filled.
                if (!validating || !objectPath.starts_with("~"))
                    Error("dangling reference: no object at \"" + objectPath + "\"");
                continue;
            }
            std::string err;
            // A check stops at the object's existence: the component holding the field is a
            // throwaway, and nothing may be assigned into the real scene. A wrong "#Type" shows up
            // only when the template is instantiated.
            if (validating) continue;
            if (!p.assign(*target, err)) Error(err.empty() ? "cannot use \"" + p.path + "\"" : err);
        }
        pending_.clear();
    }

private:
    struct Pending {
        Location location;
        std::string path;
        std::function<bool(GameObject&, std::string&)> assign;
        bool componentPath = false;
    };

    // "~" is the instance root and "~/Arrow" is looked up below it; both give null when there is
    // no instance. Any other path starts from a root of the scene, also inside a template.
    GameObject* FindTarget(const std::string& path) const {
        if (path == "~") return instanceRoot;
        if (path.starts_with("~/")) return instanceRoot ? instanceRoot->FindChild(path.substr(2)) : nullptr;
        return scene_.FindByPath(path);
    }

    // Creates one component and fills its fields from the definition's keys. Without an object, as
    // in a validating run, the component is created all the same, because the field readers need
    // something to write into.
    void BuildComponent(const DataValue& def, const std::string& file, const std::string& path, GameObject* object) {
        location_ = {file, path, ""};
        // "component" names the type instead when the component has a field called "type".
        const DataValue* named = def.Get("component");
        // Remembered so that the loop below skips just the key that named the type. With
        // "component" present, "type" is read as an ordinary field.
        const char* typeKey = named ? "component" : "type";
        const DataValue* type = named ? named : def.Get("type");
        if (!def.IsObject() || !type || !type->IsString()) {
            Error("a component needs a \"type\"");
            return;
        }
        const std::string typeName = type->AsString();
        const TypeInfo* info = registry_.Find(typeName);
        if (!info) {
            Error("unknown component type \"" + typeName + "\"");
            return;
        }
        std::unique_ptr<Component> detached;
        Component* component = nullptr;
        if (object) {
            // The object takes ownership here; the plain pointer is for filling the fields.
            component = &object->AddComponent(info->create(), info->name);
        } else {
            detached = info->create();
            component = detached.get();
        }
        for (const auto& [key, value] : def.AsObject()) {
            if (key == typeKey) continue;
            // Set anew for each key, giving "Closet.size" style names in errors.
            location_ = {file, path, typeName + "." + key};
            const FieldInfo* field = info->FindField(key);
            if (!field) {
                Error("unknown field");
                continue;
            }
            // The reader gets this builder as its context, so a reference in the value ends up in
            // pending_ rather than being resolved at once.
            field->read(*component, value, *this);
        }
        location_ = {file, path, ""};
        // A detached component's fields may hold deferred references; checks only.
        if (detached) keptForValidation_.push_back(std::move(detached));
    }

    Scene& scene_;
    const Registry& registry_;
    const SceneDefinition& definition_;
    std::vector<std::string>& errors_;
    Location location_;
    // References met so far, each with the location it was written at; ResolvePending empties the
    // list.
    std::vector<Pending> pending_;
    // Keeps checked components alive until the builder goes, as queued callbacks may still point
    // into them.
    std::vector<std::unique_ptr<Component>> keptForValidation_;
    int templateDepth_ = 0;
    // Levels of BuildObject open now, counting both children and the templates they use.
    int objectDepth_ = 0;
};

}  // namespace

SceneReadResult ReadSceneFile(const std::string& path) {
    DefinitionReader reader;
    if (reader.ReadFile(path, true)) reader.result.definition = reader.definition_;
    // result is a member, not a local variable, so without std::move it would be copied.
    return std::move(reader.result);
}

SceneReadResult ReadSceneText(std::string_view text, const std::string& sourceName, const std::string& baseDir) {
    DefinitionReader reader;
    if (reader.ReadText(text, sourceName, baseDir, true)) reader.result.definition = reader.definition_;
    return std::move(reader.result);
}

// Without a registry no component type can be looked up, so nothing is built and the single error
// is returned.
std::vector<std::string> BuildScene(const std::shared_ptr<const SceneDefinition>& definition, Scene& scene) {
    const std::shared_ptr<const Registry>& registry = scene.runtime().services().registry;
    if (!registry) return {"the runtime has no registry of component types (Services::registry)"};
    return BuildScene(definition, scene, registry);
}

// Works in an order that matters: register all templates, build the scene's objects, resolve their
// references, then dry-run each template. Objects need the templates while their fields are read,
// and the template checks need the finished scene to look up paths outside the instance.
std::vector<std::string> BuildScene(const std::shared_ptr<const SceneDefinition>& definition, Scene& scene,
                                    std::shared_ptr<const Registry> registry) {
    std::vector<std::string> errors;
    // Instances outlive this call: their builders keep the definition alive.
    auto templates = std::make_shared<std::unordered_map<std::string, ObjectTemplate>>();
    for (const auto& name : definition->templateOrder) {
        // The map holds these callbacks, so a shared pointer to the map inside them would form a
        // cycle that is never freed. The scene holds the owning pointer instead.
        std::weak_ptr<std::unordered_map<std::string, ObjectTemplate>> weakTemplates = templates;
        (*templates)[name] = ObjectTemplate(
            name, [definition, name, weakTemplates, registry](Scene& target, GameObject* parent) -> GameObject* {
                // Holds the map for the whole build, so the plain pointer given to the builder
                // stays valid.
                auto liveTemplates = weakTemplates.lock();
                std::vector<std::string> instanceErrors;
                Builder builder(target, *registry, *definition, instanceErrors);
                builder.templates = liveTemplates.get();
                const SourcedValue& def = definition->templates.at(name);
                GameObject* root = builder.BuildObject(def.value, def.file, parent, parent ? parent->Path() : "");
                // Setting the root after BuildObject is early enough: "~" is looked up only in
                // ResolvePending.
                builder.instanceRoot = root;
                builder.ResolvePending();
                // BuildScene returned long ago, so there is no error list to add to; the runtime's
                // log takes the messages, and whatever could be built is still returned.
                for (const auto& e : instanceErrors) target.runtime().log().Error("Instantiate " + name + ": " + e);
                return root;
            });
    }

    Builder builder(scene, *registry, *definition, errors);
    builder.templates = templates.get();
    for (const auto& object : definition->objects) builder.BuildObject(object.value, object.file, nullptr, "");
    builder.ResolvePending();

    // Templates are built only when the game instantiates them: check them now.
    for (const auto& name : definition->templateOrder) {
        // A new checker for each template keeps its queued references and throwaway components
        // apart from the others; the error list is shared.
        Builder checker(scene, *registry, *definition, errors);
        checker.validating = true;
        checker.templates = templates.get();
        const SourcedValue& def = definition->templates.at(name);
        // The label marks errors found by the check, as in "room.json (template BackButton): ...",
        // to tell them from errors in the scene's own objects.
        checker.BuildObject(def.value, def.file + " (template " + name + ")", nullptr, "");
        checker.ResolvePending();
    }
    // The scene keeps its templates alive for as long as it exists.
    scene.KeepAlive(templates);
    return errors;
}

}  // namespace engine
