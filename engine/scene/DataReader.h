#pragma once
// Reading plain data (sound recipes, drawings, the save) with the scene reader's machinery:
// the text becomes a DataValue (ParseDataValue, engine/core/DataValue.h), and each
// definition struct declares its fields once, with their defaults in the struct and their
// ranges in its table of fields. Errors name the place in the data
// ("layers[0].envelope.sustain") beside the message; the caller adds the file and the
// definition's name. A reader that meets an error reports it to the context and returns
// false (or nothing); what it was reading into is then not to be used.
//
//   struct Wobble { float rate = 0.0f; float depth = 0.0f; };
//   const DefinitionFields<Wobble> kWobble = DefinitionFields<Wobble>()
//       .Number("rate", &Wobble::rate, 0.0, 1000.0)
//       .Number("depth", &Wobble::depth, 0.0, 1.0);
//   DataContext context(sink);
//   Wobble wobble;
//   kWobble.Read(value, context, wobble);  // keys it does not name are reported

#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/DataValue.h"
#include "engine/scene/Registry.h"

namespace engine {

// A LoadContext for data without objects: it keeps the path to the value being read and
// hands every error to its sink with that path. References to objects and templates of a
// scene mean nothing here and are reported.
class DataContext : public LoadContext {
public:
    using Sink = std::function<void(const std::string& where, const std::string& message)>;
    explicit DataContext(Sink sink, std::string path = {}) : sink_(std::move(sink)), path_(std::move(path)) {}

    void Error(const std::string& message) override {
        ++errors_;
        sink_(path_, message);
    }
    // Whether any error was reported, at any path.
    bool Failed() const { return errors_ > 0; }
    void ResolveObject(const std::string&, std::function<void(GameObject&)>) override {
        Error("refers to an object, which this data cannot");
    }
    void ResolveComponent(const std::string&, std::function<bool(Component&)>, const std::string&) override {
        Error("refers to a component, which this data cannot");
    }
    ObjectTemplate FindTemplate(std::string_view) override { return {}; }

    const std::string& Path() const { return path_; }
    // The path one step further: "a.b" for a field, "a[3]" for an item.
    std::string FieldPath(std::string_view field) const {
        return path_.empty() ? std::string(field) : fmt::format("{}.{}", path_, field);
    }
    std::string ItemPath(std::size_t index) const { return fmt::format("{}[{}]", path_, index); }

    // While it lives, the context reads at another path (then goes back to where it was).
    class At {
    public:
        At(DataContext& context, std::string path) : context_(context), before_(std::move(context.path_)) {
            context_.path_ = std::move(path);
        }
        ~At() { context_.path_ = std::move(before_); }
        At(const At&) = delete;
        At& operator=(const At&) = delete;

    private:
        DataContext& context_;
        std::string before_;
    };
    At Field(std::string_view field) { return At(*this, FieldPath(field)); }
    At Item(std::size_t index) { return At(*this, ItemPath(index)); }

private:
    Sink sink_;
    std::string path_;
    int errors_ = 0;
};

// "the string \"loud\"", shortened for an error line.
std::string Shown(const DataValue& value);

// A number within [min, max] (finite), or an error "must be a number from MIN to MAX, not ...".
bool ReadNumberIn(const DataValue& value, DataContext& context, double min, double max, double& out);

// Templates of plain data by name: a value that names one under `key` starts from it (and
// from the template it names in turn), its own members laid over it field by field (an
// object inside merges the same way; anything else replaces what the template had).
class DataTemplates {
public:
    // How errors name the templates, as whole words: one of them ("an instrument") and
    // several ("instruments").
    struct Words {
        std::string one;
        std::string many;
    };
    // A chain of templates, each built on the next, may be this long.
    static constexpr std::size_t kMaxTemplateDepth = 64;

    // listField is where the data keeps them ("instruments"), which errors inside a template
    // name as its path ("instruments.bell.envelope").
    DataTemplates(std::string key, std::string listField, Words words)
        : key_(std::move(key)), listField_(std::move(listField)), words_(std::move(words)) {}

    // A later template of the same name replaces the earlier.
    void Add(const std::string& name, DataValue value) { byName_[name] = std::move(value); }
    bool Has(std::string_view name) const { return byName_.find(name) != byName_.end(); }
    const std::string& key() const { return key_; }

    // value (an object) with its templates beneath it, without the key; nullopt after
    // reporting an unknown name, a name that is no string, templates that come back to one
    // already on the chain, or a chain longer than kMaxTemplateDepth.
    // unknownWhere ends the error for an unknown name ("of this file or clip").
    std::optional<DataValue> Resolve(const DataValue& value, DataContext& context,
                                     std::string_view unknownWhere = "") const;

private:
    std::optional<DataValue> ResolveFrom(const DataValue& value, DataContext& context, std::string_view unknownWhere,
                                         std::vector<std::string_view>& chain) const;

    std::string key_;
    std::string listField_;
    Words words_;
    std::map<std::string, DataValue, std::less<>> byName_;
};

// An array of true and false into out[0..count): a short one leaves the rest false, the
// extra entries of a long one are ignored, and either is reported but read (true). Anything
// else is reported and refused (false), out untouched.
bool ReadFlags(const DataValue& value, DataContext& context, bool* out, std::size_t count);

template <typename M>
struct IsOptional : std::false_type {};
template <typename M>
struct IsOptional<std::optional<M>> : std::true_type {};

// The fields of a definition struct T as a data object names them. Fields the object does
// not give keep the struct's defaults; keys the table does not know are reported. Context is
// the DataContext (or a class of its own, derived from it, that knows more of the data, such
// as a sound's sample rate) that the table's custom readers are handed.
template <typename T, typename Context = DataContext>
class DefinitionFields {
    static_assert(std::is_base_of_v<DataContext, Context>);

public:
    using Reader = std::function<bool(T&, const DataValue&, Context&)>;
    using Unknown = std::function<void(std::string_view key, const std::string& known, Context&)>;

    // Read through FieldReader<M> (numbers, strings, lists, glm vectors, enums, ...).
    template <typename M>
    DefinitionFields&& Field(std::string name, M T::*member) && {
        fields_.push_back({std::move(name), [member](T& out, const DataValue& v, Context& context) {
                               return FieldReader<M>::Read(v, context, out.*member);
                           }});
        return std::move(*this);
    }
    // A number within [min, max] into a float, double or optional<float> member.
    template <typename M>
    DefinitionFields&& Number(std::string name, M T::*member, double min, double max) && {
        fields_.push_back({std::move(name), [member, min, max](T& out, const DataValue& v, Context& context) {
                               double number = 0.0;
                               if (!ReadNumberIn(v, context, min, max, number)) return false;
                               if constexpr (IsOptional<M>::value)
                                   out.*member = static_cast<typename M::value_type>(number);
                               else
                                   out.*member = static_cast<M>(number);
                               return true;
                           }});
        return std::move(*this);
    }
    // An array of true and false into a std::array<bool, N> member (see ReadFlags).
    template <std::size_t N>
    DefinitionFields&& Flags(std::string name, std::array<bool, N> T::*member) && {
        fields_.push_back({std::move(name), [member](T& out, const DataValue& v, Context& context) {
                               return ReadFlags(v, context, (out.*member).data(), N);
                           }});
        return std::move(*this);
    }
    // A field with a reader of its own (a shorthand, a value that sets several members).
    DefinitionFields&& Custom(std::string name, Reader read) && {
        fields_.push_back({std::move(name), std::move(read)});
        return std::move(*this);
    }
    // A key the object may hold that is read elsewhere (before or after the table).
    DefinitionFields&& Skip(std::string name) && {
        fields_.push_back({std::move(name), nullptr});
        return std::move(*this);
    }
    // How an unknown key is reported (default: at the key, "unknown field (known here: ...)").
    DefinitionFields&& OnUnknown(Unknown unknown) && {
        unknown_ = std::move(unknown);
        return std::move(*this);
    }

    bool Knows(std::string_view key) const { return FindField(key) != nullptr; }

    // Reads object's members into out, in the order the object gives them, each at its own
    // path. False when object is no object or any member was reported.
    bool Read(const DataValue& object, Context& context, T& out) const {
        if (!object.IsObject()) {
            context.Error("must be an object {...}, not " + Shown(object));
            return false;
        }
        bool ok = true;
        for (const auto& [key, value] : object.AsObject()) {
            const Entry* field = FindField(key);
            if (!field) {
                ReportUnknown(key, context);
                ok = false;
                continue;
            }
            if (!field->read) continue;
            const DataContext::At at = context.Field(key);
            ok = field->read(out, value, context) && ok;
        }
        return ok;
    }

    // For a record the program writes itself (a save): every field of the table, in the
    // table's order, must be in object (one that is not is reported at its name with
    // missing, "missing: ..."); the first field refused ends the reading (false). Keys the
    // table does not name are left alone, and so are skipped fields. object must be an object.
    bool ReadRecord(const DataValue& object, Context& context, T& out, std::string_view missing) const {
        for (const Entry& field : fields_) {
            if (!field.read) continue;
            const DataValue* value = object.Get(field.name);
            const DataContext::At at = context.Field(field.name);
            if (!value) {
                context.Error(std::string(missing));
                return false;
            }
            if (!field.read(out, *value, context)) return false;
        }
        return true;
    }

private:
    struct Entry {
        std::string name;
        Reader read;  // null: skipped
    };

    const Entry* FindField(std::string_view key) const {
        for (const Entry& field : fields_)
            if (field.name == key) return &field;
        return nullptr;
    }

    void ReportUnknown(std::string_view key, Context& context) const {
        std::string known;
        for (const Entry& field : fields_) known += (known.empty() ? "" : ", ") + field.name;
        if (unknown_) {
            unknown_(key, known, context);
            return;
        }
        const DataContext::At at = context.Field(key);
        context.Error("unknown field (known here: " + known + ")");
    }

    std::vector<Entry> fields_;
    Unknown unknown_;
};

}  // namespace engine
