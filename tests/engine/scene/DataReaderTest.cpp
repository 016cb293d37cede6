/*
 * Checks how parsed JSON-like text becomes typed C++ values, from the parser through template
 * merging to tables of field readers. Text is parsed into a DataValue, which a DefinitionFields
 * table copies into a struct while a DataContext keeps the path and passes errors on to a list.
 * The tests compare both the outcome and the wording, since the messages are what the writer of a
 * data file gets to see. They also fix what a refused value leaves behind: the field's earlier
 * content.
 */
#include "engine/scene/DataReader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Json.h"

namespace engine {
namespace {

// A failed parse marks the test as failed but still returns the value, so the caller runs on and
// may report further failures.
DataValue Parse(std::string_view text) {
    DataValue value;
    std::string error;
    EXPECT_TRUE(ParseDataValue(text, "test.json", value, error)) << error;
    return value;
}

// Collects "where: message" lines.
struct Errors {
    std::vector<std::string> lines;
    DataContext Context() {
        // The callback holds a pointer to this object, so the collector must stay in place and
        // outlive the context made from it.
        return DataContext([this](const std::string& where, const std::string& message) {
            // The path is empty for an error about the outermost value, as when a list stands
            // where the object should be; the message then stands alone.
            lines.push_back(where.empty() ? message : where + ": " + message);
        });
    }
};

struct Knob {
    // These defaults double as the expected values after a refusal: a gain of 17 is reported and
    // 1.0 stays.
    float gain = 1.0f;
    std::optional<float> peak;
    int count = 3;
    std::string label = "knob";
};

// The order of the entries shows in the text for an unknown field, which lists the known names as
// gain, peak, count, label.
const DefinitionFields<Knob> kKnob = DefinitionFields<Knob>()
                                         .Number("gain", &Knob::gain, 0.0, 16.0)
                                         .Number("peak", &Knob::peak, -60.0, 0.0)
                                         .Field("count", &Knob::count)
                                         .Field("label", &Knob::label);

TEST(DataReader, DefinitionFieldsKeepDefaultsCheckRangesAndNameTheField) {
    struct Case {
        const char* text;
        const char* error;  // "" when it reads
        float gain;
        int count;
    };
    // 4294967296 is 2^32, and cut to 32 bits it would silently read as 0. 18446744073709551615
    // does not fit a signed 64-bit number either, and so gets the message for something that is
    // not a whole number.
    const Case cases[] = {
        {R"({})", "", 1.0f, 3},
        {R"({ "gain": 2.5, "count": 7, "label": "dial" })", "", 2.5f, 7},
        {R"({ "gain": 17 })", "gain: must be a number from 0 to 16, not the number 17", 1.0f, 3},
        {R"({ "gain": "loud" })", "gain: must be a number from 0 to 16, not the string \"loud\"", 1.0f, 3},
        {R"({ "count": 2.5 })", "count: expected a whole number", 1.0f, 3},
        // Whole numbers past what the field holds, past 64 bits too, are refused, not wrapped.
        {R"({ "count": 4294967296 })", "count: the whole number 4294967296 is out of this field's range", 1.0f, 3},
        {R"({ "count": 18446744073709551615 })", "count: expected a whole number", 1.0f, 3},
        {R"({ "gian": 2 })", "gian: unknown field (known here: gain, peak, count, label)", 1.0f, 3},
        {R"([1])", "must be an object {...}, not a list of 1", 1.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Errors errors;
        DataContext context = errors.Context();
        Knob knob;
        const bool ok = kKnob.Read(Parse(c.text), context, knob);
        EXPECT_EQ(ok, std::string_view(c.error).empty());
        if (*c.error) {
            ASSERT_EQ(errors.lines.size(), 1u);
            // Finding the text at position 0 makes this a prefix check, so a message may go on
            // after the part given in the table.
            EXPECT_EQ(errors.lines[0].rfind(c.error, 0), 0u) << errors.lines[0];
        } else {
            EXPECT_TRUE(errors.lines.empty());
        }
        // Checked after refusals too: the reader must not leave a half-converted number in the
        // field.
        EXPECT_EQ(knob.gain, c.gain);
        EXPECT_EQ(knob.count, c.count);
    }
}

TEST(DataReader, ErrorsInsideNestedValuesCarryTheirPath) {
    Errors errors;
    DataContext context = errors.Context();
    // Both pieces of the path are kept in named variables so that they live through the Read
    // below. The reader adds the field's own name, giving knobs[2].peak.
    const DataContext::At at = context.Field("knobs");
    const DataContext::At item = context.Item(2);
    Knob knob;
    kKnob.Read(Parse(R"({ "peak": 3 })"), context, knob);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(errors.lines[0].rfind("knobs[2].peak: must be a number from -60 to 0", 0), 0u) << errors.lines[0];
    // 3 lies above the upper bound of 0, so the optional stays empty instead of holding the
    // refused number.
    EXPECT_FALSE(knob.peak);
}

TEST(DataReader, TemplatesAreLaidUnderTheValueFieldByField) {
    // The first two arguments are the field that names a base and the section shown in error
    // paths; the pair gives the singular and plural wording of the messages.
    DataTemplates templates("template", "instruments", {"an instrument", "instruments"});
    templates.Add("bell", Parse(R"({ "gain": 2, "envelope": { "attack": 0.1, "release": 1 }, "notes": [1, 2] })"));
    templates.Add("soft-bell", Parse(R"({ "template": "bell", "envelope": { "attack": 0.3 } })"));
    // The first of the pair names a template that is not added yet. Adding accepts this, and the
    // circle is reported only when a value is resolved.
    templates.Add("a", Parse(R"({ "template": "b" })"));
    templates.Add("b", Parse(R"({ "template": "a" })"));
    // A long chain that ends is no circle, however long, up to the depth limit; step N builds
    // on step N+1 and the last on the bell.
    const auto chain = [&templates](const std::string& prefix, std::size_t length) {
        // A length of 3 with the prefix long gives long0 on long1, long1 on long2 and long2 on
        // bell.
        for (std::size_t i = 0; i < length; ++i)
            templates.Add(prefix + std::to_string(i),
                          Parse(fmt::format(R"({{ "template": "{}" }})",
                                            i + 1 < length ? prefix + std::to_string(i + 1) : "bell")));
    };
    // With a limit of 64, 63 links and the bell make exactly 64 templates, which is allowed. The
    // longer chain is refused at deep63, the 64th template, when it asks for one more.
    chain("long", DataTemplates::kMaxTemplateDepth - 1);
    chain("deep", DataTemplates::kMaxTemplateDepth + 1);
    struct Case {
        const char* value;
        const char* expected;  // the resolved value as Get() finds it, or the error's start
        bool ok;
    };
    // Objects merge field by field while lists are replaced whole. For soft-bell with its own
    // notes, gain 2 and release 1 come from the bell, attack 0.3 from soft-bell, and the list [5]
    // counts 1 rather than 3. A null removes the inherited field.
    const Case cases[] = {
        {R"({ "gain": 1 })", "gain=1", true},
        {R"({ "template": "bell", "gain": 3 })", "gain=3 attack=0.1 release=1 notes=2", true},
        {R"({ "template": "soft-bell", "notes": [5] })", "gain=2 attack=0.3 release=1 notes=1", true},
        {R"({ "template": "bell", "envelope": { "release": null } })", "gain=2 attack=0.1 release=- notes=2", true},
        {R"({ "template": "organ" })", "template: \"organ\" is not an instrument of this file", false},
        {R"({ "template": 4 })", "template: must be a name, not the number 4", false},
        {R"({ "template": "a" })", "instruments.b.template: instruments build on each other in a circle: a, b, a",
         false},
        {R"({ "template": "long0", "gain": 4 })", "gain=4 attack=0.1 release=1 notes=2", true},
        {R"({ "template": "deep0" })", "instruments.deep63.template: instruments build on each other more than 64 deep",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Errors errors;
        DataContext context = errors.Context();
        // The last argument finishes the sentence about an unknown name, as in: is not an
        // instrument of this file.
        const std::optional<DataValue> resolved = templates.Resolve(Parse(c.value), context, "of this file");
        ASSERT_EQ(resolved.has_value(), c.ok);
        if (!c.ok) {
            ASSERT_EQ(errors.lines.size(), 1u);
            EXPECT_EQ(errors.lines[0].rfind(c.expected, 0), 0u) << errors.lines[0];
            continue;
        }
        EXPECT_TRUE(errors.lines.empty());
        // The naming field is used up by the merge and must not reach a field table, which would
        // report it as unknown.
        EXPECT_EQ(resolved->Get("template"), nullptr);
        std::string shown = "gain=" + std::to_string(resolved->Get("gain")->AsInteger());
        if (const DataValue* envelope = resolved->Get("envelope")) {
            shown += fmt::format(" attack={}", envelope->Get("attack")->AsNumber());
            // Absent after a null override, so it is tested before reading; each envelope in these
            // cases keeps its attack.
            const DataValue* release = envelope->Get("release");
            shown += release ? fmt::format(" release={}", release->AsNumber()) : std::string(" release=-");
        }
        if (const DataValue* notes = resolved->Get("notes")) shown += fmt::format(" notes={}", notes->AsArray().size());
        EXPECT_EQ(shown, c.expected);
    }
}

TEST(DataReader, APartsErrorsCountInTheWholeDocumentAndDeepNestingIsRefused) {
    const std::string document = "{ \"a\": 1,\n  \"b\": [1 2] }";
    const std::string_view part = std::string_view(document).substr(document.find('['), 5);
    DataValue value;
    std::string error;
    EXPECT_FALSE(ParseDataValuePart(document, part, "art.json", value, error));
    EXPECT_EQ(error.rfind("art.json:2:11:", 0), 0u) << error;

    // 300 levels pass the limit of 256, though the brackets balance, so depth is the only thing
    // wrong with this text.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    EXPECT_FALSE(ParseDataValue(deep, "deep.json", value, error));
    EXPECT_NE(error.find("nested deeper than 256 levels"), std::string::npos) << error;
}

// The save's reading: no comments, no key twice, each refused with the words the JSON
// reader has for it; comments are fine elsewhere.
TEST(DataReader, StrictTextRefusesCommentsAndKeysGivenTwiceAsTheJsonReaderDoes) {
    const char* const texts[] = {R"({ "a": 1 } // note)", R"({ "a": 1, "b": { "c": 2, "c": 3 } })"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        DataValue value;
        std::string error, expected;
        // The same text reads without complaint in the default mode, so the refusal below comes
        // from the strict flag and not from some other mistake in it.
        EXPECT_TRUE(ParseDataValue(text, "save.json", value, error));
        EXPECT_FALSE(ParseDataValue(text, "save.json", value, error, false, true));
        nlohmann::json unused;
        // Called with the same flags and file name, so the two messages can be compared whole,
        // position included.
        ASSERT_FALSE(ParseJson(text, "save.json", unused, &expected, false, true));
        EXPECT_EQ(error, expected);
    }
}

struct Record {
    // Set to false from the start, so flags the text does not give compare as false.
    std::array<bool, 3> first{};
    std::array<bool, 2> second{};
};

const DefinitionFields<Record> kRecord =
    DefinitionFields<Record>().Flags("first", &Record::first).Flags("second", &Record::second);

// A record is read in the table's order, every field required, up to the first refusal;
// arrays of flags of another length are read as far as they go and reported.
TEST(DataReader, ARecordNeedsEveryFieldAndItsFlagsArePaddedOrCut) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<std::string> errors;
        Record read;
    };
    // Unlike the plain reading above, a record accepts a field it does not know, here "more". In
    // the third case the missing first ends the reading, so the bad second goes unreported. In the
    // last case first keeps what was read although the record as a whole is refused.
    const Case cases[] = {
        {R"({ "second": [true, false], "first": [false, true, true], "more": 1 })",
         true,
         {},
         {{false, true, true}, {true, false}}},
        {R"({ "first": [true], "second": [true, true, true] })",
         true,
         {"first: 1 entries instead of 3; the rest read as false",
          "second: 3 entries instead of 2; the extra ones ignored"},
         {{true, false, false}, {true, true}}},
        {R"({ "second": [true, 1] })", false, {"first: missing"}, {}},
        {R"({ "first": [true], "second": [true, 1] })",
         false,
         {"first: 1 entries instead of 3; the rest read as false", "second: expected an array of true and false"},
         {{true, false, false}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Errors errors;
        DataContext context = errors.Context();
        Record record;
        // The last argument is the wording used for a field that is absent.
        EXPECT_EQ(kRecord.ReadRecord(Parse(c.text), context, record, "missing"), c.ok);
        // The whole list is compared, so an extra message fails the test, and so does one in
        // another order.
        EXPECT_EQ(errors.lines, c.errors);
        EXPECT_EQ(record.first, c.read.first);
        EXPECT_EQ(record.second, c.read.second);
    }
}

}  // namespace
}  // namespace engine
