#pragma once
// The component registry: every component type that scene files may name, with its fields
// and its handler methods. Field readers turn a scene file's values into members; object
// and component references are resolved after the whole scene (or instance) is built.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/DataValue.h"
#include "engine/core/EnumTable.h"
#include "engine/scene/Binding.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Ref.h"

namespace engine {

class Registry;
struct Services;

// What a field reader can ask of the loader while it builds objects.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Reports bad data at the current file, object path and field.
    virtual void Error(const std::string& message) = 0;
    // Deferred until every object exists: assign receives the object at path (never null; a
    // dangling path is reported instead).
    virtual void ResolveObject(const std::string& path, std::function<void(GameObject&)> assign) = 0;
    // "Path#Type" (or "Path": the object's first component that accept takes). accept returns
    // false when the component is of the wrong type.
    virtual void ResolveComponent(const std::string& path, std::function<bool(Component&)> accept,
                                  const std::string& expected) = 0;
    virtual ObjectTemplate FindTemplate(std::string_view name) = 0;
    // The component types a scene is built with (bindings find their handlers there); null
    // when what is read is no scene.
    virtual const Registry* registry() const { return nullptr; }
    // The services of the runtime the scene belongs to (scene files name clips, for one);
    // null when what is read is no scene.
    virtual const Services* services() const { return nullptr; }
};

template <typename T, typename = void>
struct FieldReader;  // specialised below for every supported field type

namespace detail {
bool ReadNumber(const DataValue& v, LoadContext& ctx, double& out);
bool ReadInteger(const DataValue& v, LoadContext& ctx, std::int64_t& out);
bool ReadFloats(const DataValue& v, LoadContext& ctx, float* out, std::size_t count, std::size_t minCount);
bool ReadEnum(const DataValue& v, LoadContext& ctx, std::span<const std::string_view> names, int& out);
void ReadBinding(const DataValue& v, LoadContext& ctx, Binding& out);
}  // namespace detail

template <>
struct FieldReader<bool> {
    static bool Read(const DataValue& v, LoadContext& ctx, bool& out) {
        if (!v.IsBool()) {
            ctx.Error("expected true or false, found " + v.Describe());
            return false;
        }
        out = v.AsBool();
        return true;
    }
};

template <typename T>
struct FieldReader<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const DataValue& v, LoadContext& ctx, T& out) {
        std::int64_t i = 0;
        if (!detail::ReadInteger(v, ctx, i)) return false;
        if (!std::in_range<T>(i)) {
            ctx.Error("the whole number " + std::to_string(i) + " is out of this field's range");
            return false;
        }
        out = static_cast<T>(i);
        return true;
    }
};

template <typename T>
struct FieldReader<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(const DataValue& v, LoadContext& ctx, T& out) {
        double d = 0;
        if (!detail::ReadNumber(v, ctx, d)) return false;
        out = static_cast<T>(d);
        return true;
    }
};

template <>
struct FieldReader<std::string> {
    static bool Read(const DataValue& v, LoadContext& ctx, std::string& out) {
        if (!v.IsString()) {
            ctx.Error("expected a string, found " + v.Describe());
            return false;
        }
        out = v.AsString();
        return true;
    }
};

template <glm::length_t N>
struct FieldReader<glm::vec<N, float, glm::defaultp>> {
    // vec4 (colours) accepts 3 values with alpha 1.
    static bool Read(const DataValue& v, LoadContext& ctx, glm::vec<N, float, glm::defaultp>& out) {
        glm::vec<N, float, glm::defaultp> read(1.0f);
        if (!detail::ReadFloats(v, ctx, &read[0], N, N == 4 ? N - 1 : N)) return false;
        out = read;
        return true;
    }
};

// An enumeration declared through engine/core/EnumTable.h, by name (or by index).
template <NamedEnum E>
struct FieldReader<E> {
    static bool Read(const DataValue& v, LoadContext& ctx, E& out) {
        int index = 0;
        if (!detail::ReadEnum(v, ctx, EnumNames<E>(), index)) return false;
        out = static_cast<E>(index);
        return true;
    }
};

template <>
struct FieldReader<ObjectRef> {
    static bool Read(const DataValue& v, LoadContext& ctx, ObjectRef& out) {
        if (v.IsNull()) {
            out.Reset();
            return true;
        }
        if (!v.IsString()) {
            ctx.Error("expected an object path, found " + v.Describe());
            return false;
        }
        ctx.ResolveObject(v.AsString(), [&out](GameObject& o) { out = ObjectRef(&o); });
        return true;
    }
};

template <typename C>
struct FieldReader<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static bool Read(const DataValue& v, LoadContext& ctx, Ref<C>& out) {
        if (v.IsNull()) {
            out.Reset();
            return true;
        }
        if (!v.IsString()) {
            ctx.Error("expected a component path (Object/Path#Type), found " + v.Describe());
            return false;
        }
        ctx.ResolveComponent(
            v.AsString(),
            [&out](Component& c) {
                auto* typed = dynamic_cast<C*>(&c);
                if (typed) out = Ref<C>(typed);
                return typed != nullptr;
            },
            "a component of the field's type");
        return true;
    }
};

template <>
struct FieldReader<ObjectTemplate> {
    static bool Read(const DataValue& v, LoadContext& ctx, ObjectTemplate& out) {
        if (!v.IsString() || v.AsString().empty() || v.AsString()[0] != '@') {
            ctx.Error("expected a template name (\"@Name\"), found " + v.Describe());
            return false;
        }
        out = ctx.FindTemplate(std::string_view(v.AsString()).substr(1));
        if (!out) ctx.Error("unknown template " + v.AsString());
        return static_cast<bool>(out);
    }
};

template <>
struct FieldReader<Binding> {
    static bool Read(const DataValue& v, LoadContext& ctx, Binding& out) {
        detail::ReadBinding(v, ctx, out);
        return true;
    }
};

template <>
struct FieldReader<Signal> {
    static bool Read(const DataValue& v, LoadContext& ctx, Signal& out) {
        if (!v.IsArray()) {
            ctx.Error("expected a list of bindings, found " + v.Describe());
            return false;
        }
        out.targets.assign(v.AsArray().size(), Binding{});
        for (std::size_t i = 0; i < v.AsArray().size(); ++i) detail::ReadBinding(v.AsArray()[i], ctx, out.targets[i]);
        return true;
    }
};

template <typename T>
struct FieldReader<std::vector<T>> {
    static bool Read(const DataValue& v, LoadContext& ctx, std::vector<T>& out) {
        if (!v.IsArray()) {
            ctx.Error("expected a list, found " + v.Describe());
            return false;
        }
        // Sized before reading: deferred references keep the addresses of the elements.
        out.assign(v.AsArray().size(), T{});
        bool ok = true;
        for (std::size_t i = 0; i < out.size(); ++i) ok = FieldReader<T>::Read(v.AsArray()[i], ctx, out[i]) && ok;
        return ok;
    }
};

template <typename T, std::size_t N>
struct FieldReader<std::array<T, N>> {
    static bool Read(const DataValue& v, LoadContext& ctx, std::array<T, N>& out) {
        if (!v.IsArray() || v.AsArray().size() != N) {
            ctx.Error("expected a list of " + std::to_string(N) + ", found " + v.Describe());
            return false;
        }
        bool ok = true;
        for (std::size_t i = 0; i < N; ++i) ok = FieldReader<T>::Read(v.AsArray()[i], ctx, out[i]) && ok;
        return ok;
    }
};

struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const DataValue&, LoadContext&)> read;
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;

    const FieldInfo* FindField(std::string_view field) const;
    const HandlerInfo* FindHandler(std::string_view handler) const;
};

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // C is T or a base of T (fields declared by a base class).
    template <typename M, typename C>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, M C::*member) {
        info_.fields.push_back({std::move(name), [member](Component& c, const DataValue& v, LoadContext& ctx) {
                                    return FieldReader<M>::Read(v, ctx, static_cast<C&>(static_cast<T&>(c)).*member);
                                }});
        return *this;
    }
    // A field with a reader of its own (a shorthand, a value that sets several members).
    TypeBuilder& Custom(std::string name, std::function<bool(T&, const DataValue&, LoadContext&)> read) {
        info_.fields.push_back(
            {std::move(name), [read = std::move(read)](Component& c, const DataValue& v, LoadContext& ctx) {
                 return read(static_cast<T&>(c), v, ctx);
             }});
        return *this;
    }
    template <typename C>
    requires std::is_base_of_v<C, T> TypeBuilder& Handler(std::string name, void (C::*method)()) {
        info_.handlers.push_back(
            {std::move(name), false, [method](Component& c, int) { (static_cast<C&>(static_cast<T&>(c)).*method)(); }});
        return *this;
    }
    template <typename C>
    requires std::is_base_of_v<C, T> TypeBuilder& Handler(std::string name, void (C::*method)(int)) {
        info_.handlers.push_back({std::move(name), true, [method](Component& c, int arg) {
                                      (static_cast<C&>(static_cast<T&>(c)).*method)(arg);
                                  }});
        return *this;
    }
    // Fields and handlers of a registered base class.
    template <typename Base>
    TypeBuilder& Inherit(const TypeInfo& base) {
        static_assert(std::is_base_of_v<Base, T>);
        info_.fields.insert(info_.fields.end(), base.fields.begin(), base.fields.end());
        info_.handlers.insert(info_.handlers.end(), base.handlers.begin(), base.handlers.end());
        return *this;
    }

private:
    TypeInfo& info_;
};

class Registry {
public:
    // The registry scene files are loaded against; hosts fill it at start-up.

    template <typename T>
    TypeBuilder<T> Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "Registry::Register: T must derive from engine::Component");
        static_assert(std::is_default_constructible_v<T>, "Registry::Register: T needs a default constructor");
        TypeInfo& info = Slot(name);
        info = TypeInfo{name, [] { return std::make_unique<T>(); }, {}, {}};
        return TypeBuilder<T>(info);
    }

    const TypeInfo* Find(std::string_view name) const;
    // The registration a component was created from (by its type name).
    const TypeInfo* For(const Component& component) const { return Find(component.TypeName()); }
    // Creates a registered component on the object (no lifecycle step yet if the scene is loading).
    Component* Create(std::string_view typeName, GameObject& object) const;
    std::vector<std::string> TypeNames() const;

private:
    TypeInfo& Slot(const std::string& name);
    // Infos are kept by pointer so bindings may hold HandlerInfo* across registrations.
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> types_;
};

}  // namespace engine
