/*
 * Checks the path from JSON recipe text to playable clips. ParseClipRecipes turns one text into
 * recipes, merging instrument templates into layers and spreading tracks out into one layer per
 * note, while LoadClipRecipes does this for a folder, renders the clips and puts them into a
 * ClipLibrary, with an optional cache folder and a silent mode. Failures are local: a bad recipe
 * costs one logged error and the others still load, whereas a text that is no recipe file yields
 * nothing. The tests therefore check results, failure counts and log lines together.
 */
#include "engine/audio/ClipRecipeLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Synth.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

// A file with one good clip ("Good") beside the clip under test ("Bad").
std::string FileWith(const std::string& badClip) {
    // The text is pasted in as a raw JSON value, so a case may be a non-object such as [1, 2].
    // Unbalanced brackets would break the whole file, and "Good" with it.
    return R"({ "clips": {
        "Good": { "layers": [ { "voice": "osc", "note": "A4", "length": 0.1 } ] },
        "Bad": )" +
           badClip + " } }";
}

}  // namespace

TEST(ClipRecipeLoader, ReadsLayersInstrumentsAndTracks) {
    const ClipRecipeFile file = ParseClipRecipes(R"(
        // comments are allowed
        {
          "sampleRate": 44100,
          "instruments": {
            "tok": { "voice": "partials", "note": 880, "partials": [[1, 1, 0.1], [2.3, 0.5, 0.05]],
                     "envelope": { "attack": 0.002, "release": 0.2 }, "filter": { "type": "lowpass", "cutoff": 3000 } },
            "pluck": { "voice": "pluck", "legato": 0.5 }
          },
          "clips": {
            "Knock": { "peakDb": -6, "layers": [ { "instrument": "tok", "note": "C5", "envelope": { "release": 0.05 } } ] },
            "Tune": { "sampleRate": 22050, "tempo": 120, "beats": 8, "loop": true,
                      "tracks": [ { "instrument": "pluck", "at": 2, "notes": ["C4:1 E4+G4:2", "r:1 C5"], "strum": 0.01 } ] }
          }
        })",
                                                 "inline.json");
    ASSERT_EQ(file.failed, 0);
    ASSERT_EQ(file.recipes.size(), 2u);

    const ClipRecipe& knock = file.recipes[0];
    EXPECT_EQ(knock.name, "Knock");
    // Knock takes the rate set at the top of the file, while Tune below overrides it with its own.
    EXPECT_EQ(knock.sampleRate, 44100);
    EXPECT_EQ(knock.peakDb, -6.0f);
    ASSERT_EQ(knock.layers.size(), 1u);
    const LayerRecipe& tok = knock.layers[0];
    EXPECT_EQ(tok.voice, Voice::Partials);
    EXPECT_NEAR(tok.frequency, 523.25f, 0.01f);    // the layer's note wins over the template's
    EXPECT_FLOAT_EQ(tok.envelope.attack, 0.002f);  // objects merge field by field
    EXPECT_FLOAT_EQ(tok.envelope.release, 0.05f);
    ASSERT_EQ(tok.partials.size(), 2u);
    // The template gives one filter object rather than an array, and it becomes a list of one.
    ASSERT_EQ(tok.filters.size(), 1u);

    const ClipRecipe& tune = file.recipes[1];
    EXPECT_EQ(tune.sampleRate, 22050);
    ASSERT_TRUE(tune.length);
    EXPECT_FLOAT_EQ(*tune.length, 4.0f);  // 8 beats at 120 a minute
    ASSERT_EQ(tune.layers.size(), 4u);
    // At beat 2 (1 s): C4 for a beat, then the chord, strummed, then C5 after a rest.
    const float starts[] = {1.0f, 1.5f, 1.51f, 3.0f};
    // A beat is 0.5 s. C4 starts at 1.0 s and the chord at 1.5 s, its second note 0.01 s later
    // through strum. The chord's two beats end at 2.5 s, the rest takes one more, and C5 starts at
    // 3.0 s, so the second string of notes carries on where the first stopped.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(tune.layers[i].start, starts[i], 1e-4f) << i;
        EXPECT_EQ(tune.layers[i].voice, Voice::Pluck);
        EXPECT_NE(tune.layers[i].bus, 0);
    }
    EXPECT_NEAR(tune.layers[1].length, 0.5f, 1e-5f);  // two beats, held half of it (legato 0.5)
    // G4, the upper note of the chord: each note of a chord gets a layer of its own.
    EXPECT_NEAR(tune.layers[2].frequency, 392.0f, 0.01f);
}

TEST(ClipRecipeLoader, ABadRecipeIsReportedWithFileNameAndFieldAndTheOthersLoad) {
    struct Case {
        const char* clip;
        const char* expect;  // part of the error line after "audio: sounds.json: recipe "Bad": "
    };
    // Each row breaks one rule, and the expected text names the field by its path. In the loop row
    // the tempo is 60 and the loop lasts 2 s; the notes start at 0, 1 and 2 s, so C5 falls on the
    // loop's end and is refused. In the row about too many notes, the track asks for 66 times 300
    // s, or 19800 s, on top of the 598 s in the two layers.
    const Case cases[] = {
        {R"({ "layers": [ { "voice": "osc", "note": "A4", "lenght": 1 } ] })", "layers[0].lenght: unknown field"},
        {R"({ "layers": [ { "voice": "osc", "note": "Z9" } ] })", "layers[0].note: must be a pitch"},
        {R"({ "layers": [ { "voice": "osc", "note": 30000 } ] })", "layers[0].note: must be a pitch"},
        {R"({ "layers": [ { "voice": "piano" } ] })", "layers[0].note: is missing"},
        {R"({ "layers": [ { "voice": "violin", "note": "A4" } ] })", "layers[0].voice: must be one of"},
        {R"({ "layers": [ { "voice": "partials", "note": "A4" } ] })", "layers[0].partials: is missing"},
        {R"({ "layers": [ { "voice": "partials", "note": "A4", "partials": [[1, 1]] } ] })", "layers[0].partials[0]"},
        {R"({ "layers": [ { "note": "A4", "gain": "loud" } ] })", "layers[0].gain: must be a number"},
        {R"({ "layers": [ { "note": "A4", "envelope": { "sustain": 2 } } ] })", "layers[0].envelope.sustain"},
        {R"({ "layers": [ { "note": "A4", "filter": [ { "type": "lowpass" } ] } ] })",
         "layers[0].filter[0].cutoff: is missing"},
        {R"({ "layers": [ { "instrument": "nothing" } ] })", "layers[0].instrument: \"nothing\" is not an instrument"},
        {R"({ "instruments": { "a": { "instrument": "b" }, "b": { "instrument": "a" } },
              "layers": [ { "instrument": "a" } ] })",
         "in a circle"},
        {R"({ "loop": true, "layers": [ { "note": "A4" } ] })", "loop: a loop needs a length"},
        {R"({ "length": 100000, "layers": [ { "note": "A4" } ] })", "length: must be a number"},
        {R"({ "tracks": [ { "instrument": "x", "notes": "A4" } ] })", "tracks: music needs a tempo"},
        {R"({ "tempo": 60, "instruments": { "k": { "voice": "pluck" } },
              "tracks": [ { "instrument": "k", "notes": "A4 Q4" } ] })",
         "tracks[0].notes: \"Q4\""},
        {R"({ "tempo": 60, "beats": 2, "loop": true, "instruments": { "k": { "voice": "pluck" } },
              "tracks": [ { "instrument": "k", "notes": "A4 B4 C5" } ] })",
         "starts after the loop's end"},
        {R"({ "peakDb": -3, "loudnessDb": -20, "layers": [ { "note": "A4" } ] })", "either peakDb or loudnessDb"},
        // The sound a clip may hold is one bound over its layers and its tracks' notes together.
        {R"({ "tempo": 60, "instruments": { "k": { "voice": "pluck" } },
              "layers": [ { "note": "A4", "length": 299 }, { "note": "A4", "length": 299 } ],
              "tracks": [ { "instrument": "k", "notes": "A4:300", "repeat": 66 } ] })",
         "tracks[0].notes: too many notes for one clip"},
        {R"({ })", "has no layers and no tracks"},
        {R"([1, 2])", "must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // Made anew for each row, so that exactly one error can be demanded of each bad recipe.
        const LogCapture log;
        const ClipRecipeFile file = ParseClipRecipes(FileWith(c.clip), "sounds.json");
        EXPECT_EQ(file.failed, 1);
        ASSERT_EQ(file.recipes.size(), 1u);
        EXPECT_EQ(file.recipes[0].name, "Good");
        const std::vector<std::string> errors = log.ErrorTexts();
        ASSERT_EQ(errors.size(), 1u);
        // rfind with position 0 matches only at the start of the text, so this tests a prefix.
        EXPECT_EQ(errors[0].rfind("audio: sounds.json: recipe \"Bad\": ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.expect), std::string::npos) << errors[0];
    }
}

TEST(ClipRecipeLoader, AFileThatIsNoRecipeFileIsReportedOnce) {
    // Four ways to be no recipe file: JSON that breaks off, a top level that is no object, a
    // missing "clips" key, and "clips" that is no object.
    for (const char* text : {"{ \"clips\": { ", "[]", "{ \"clip\": {} }", "{ \"clips\": 3 }"}) {
        const LogCapture log;
        const ClipRecipeFile file = ParseClipRecipes(text, "broken.json");
        EXPECT_FALSE(file.readable) << text;
        EXPECT_TRUE(file.recipes.empty());
        ASSERT_EQ(log.ErrorTexts().size(), 1u) << text;
        EXPECT_NE(log.ErrorTexts()[0].find("broken.json"), std::string::npos);
    }
}

TEST(ClipRecipeLoader, LoadsAFolderWithSharedInstrumentsAndSkipsDuplicates) {
    const TempFolder folder;
    // A file with instruments and no clips. Its "beep" serves recipes in other files, including
    // those in the subfolder.
    ASSERT_TRUE(
        WriteTextFileAtomic(folder.Path("instruments.json"),
                            R"({ "instruments": { "beep": { "voice": "osc", "note": "A5", "length": 0.05 } } })"));
    ASSERT_TRUE(WriteTextFileAtomic(folder.Path("a.json"), R"({ "clips": {
        "One": { "layers": [ { "instrument": "beep" } ] },
        "Two": { "layers": [ { "instrument": "beep", "note": "C5" } ] } } })"));
    ASSERT_TRUE(CreateDirectories(folder.Path("more")));
    // Holds one duplicate name and one unknown field, the two failures counted below.
    ASSERT_TRUE(WriteTextFileAtomic(folder.Path("more/b.json"), R"({ "clips": {
        "Two": { "layers": [ { "instrument": "beep" } ] },
        "Three": { "layers": [ { "instrument": "beep", "nope": 1 } ] } } })"));
    ASSERT_TRUE(WriteTextFileAtomic(folder.Path("notes.txt"), "not a recipe"));

    const LogCapture log;
    ClipLibrary library;
    const ClipLoadResult result = LoadClipRecipes(folder.Root(), library);
    // One and Two from a.json load. The second Two counts as a failure and does not replace the
    // first, unlike ClipLibrary::Add, which replaces on the same name. The text file is neither
    // loaded nor counted.
    EXPECT_EQ(result.loaded, 2);
    EXPECT_EQ(result.failed, 2);
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(log.ErrorTexts().size(), 2u);
    EXPECT_TRUE(log.Contains("more/b.json: recipe \"Two\": already made by"));
    EXPECT_TRUE(log.Contains("more/b.json: recipe \"Three\": layers[0].nope: unknown field"));
    const auto one = library.Find("One");
    ASSERT_TRUE(one);
    EXPECT_NEAR(one->LengthSeconds(), 0.05 + 0.05 + 0.03, 0.001);  // held, released, filter tail
}

// A game without a sound folder is a normal case: it is logged, but not as an error.
TEST(ClipRecipeLoader, AMissingFolderMeansNoSoundsAndNoError) {
    const LogCapture log;
    ClipLibrary library;
    const ClipLoadResult result = LoadClipRecipes("/no/such/folder", library);
    EXPECT_EQ(result.loaded, 0);
    EXPECT_TRUE(log.ErrorTexts().empty());
    EXPECT_TRUE(log.Contains("no sound recipes at /no/such/folder"));
}

TEST(ClipRecipeLoader, KeptClipsAreReadBackUntilTheRecipeChanges) {
    const TempFolder folder;
    const std::string recipes = folder.Path("audio"), cache = folder.Path("cache");
    ASSERT_TRUE(CreateDirectories(recipes));
    // ASSERT_TRUE leaves the function it stands in, so a failed write ends this lambda and not the
    // whole test.
    auto write = [&](const char* note) {
        ASSERT_TRUE(
            WriteTextFileAtomic(PathJoin(recipes, "a.json"),
                                std::string(R"({ "clips": { "Tone": { "layers": [ { "voice": "pluck", "note": ")") +
                                    note + R"(" } ] } } })"));
    };
    // Directory order is unspecified, so the callers check that there is exactly one file before
    // they use the first name.
    auto cacheFiles = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(cache))
            names.push_back(entry.path().filename().string());
        return names;
    };
    write("A4");
    ClipLibrary fresh, first, second;
    // Loaded without a cache folder, as the reference the cached results are compared with. This
    // works only because rendering the same recipe twice gives identical samples.
    LoadClipRecipes(recipes, fresh);
    // The test never creates the cache folder; the loader does so when it keeps its first clip.
    LoadClipRecipes(recipes, first, {cache, false});
    ASSERT_EQ(cacheFiles().size(), 1u);
    const std::string kept = PathJoin(cache, cacheFiles()[0]);
    EXPECT_EQ(cacheFiles()[0].rfind("Tone-", 0), 0u);
    EXPECT_EQ(first.Find("Tone")->samples, fresh.Find("Tone")->samples);

    // The kept file is what a second start uses: spoil its samples and see them come back.
    std::string bytes = *ReadTextFile(kept);
    // The file ends with the last 16-bit sample, low byte first, so 0x12 and 0x34 are read back as
    // 0x3412. The header stays intact, and the file still counts as a valid clip.
    bytes[bytes.size() - 2] = 0x12;
    bytes[bytes.size() - 1] = 0x34;
    ASSERT_TRUE(WriteTextFileAtomic(kept, bytes));
    LoadClipRecipes(recipes, second, {cache, false});
    // Only reading the kept file can give this value; a fresh rendering would end in the original
    // sample.
    EXPECT_EQ(second.Find("Tone")->samples.back(), 0x3412);

    // A damaged file, or a changed recipe, is made again; the old file goes.
    ASSERT_TRUE(WriteTextFileAtomic(kept, "RIFF"));
    ClipLibrary third;
    LoadClipRecipes(recipes, third, {cache, false});
    EXPECT_EQ(third.Find("Tone")->samples, fresh.Find("Tone")->samples);
    write("B4");
    ClipLibrary fourth;
    LoadClipRecipes(recipes, fourth, {cache, false});
    ASSERT_EQ(cacheFiles().size(), 1u);
    // The file name depends on the recipe as well as the clip's name, so changing the note gives a
    // new name, and the count of one shows that the old file was removed.
    EXPECT_NE(PathJoin(cache, cacheFiles()[0]), kept);
    EXPECT_NE(fourth.Find("Tone")->samples, fresh.Find("Tone")->samples);
}

TEST(ClipRecipeLoader, SilentClipsLastAsLongAsTheRealOnes) {
    const TempFolder folder;
    ASSERT_TRUE(WriteTextFileAtomic(folder.Path("a.json"), R"({ "clips": {
        "Shot": { "reverb": { "mix": 0.2 }, "layers": [ { "voice": "piano", "note": "C4", "length": 0.3 } ] },
        "Loop": { "tempo": 90, "beats": 6, "loop": true, "instruments": { "k": { "voice": "pluck" } },
                  "tracks": [ { "instrument": "k", "notes": "C4 D4 E4" } ] } } })"));
    ClipLibrary real, silent;
    LoadClipRecipes(folder.Root(), real);
    // The second option asks for silence: clips of the right length and rate with every sample
    // zero. No cache folder is given here.
    LoadClipRecipes(folder.Root(), silent, {"", true});
    // Shot has no fixed length, so its silent twin must account for the note's ending and the
    // reverb as well; Loop takes its length from its beats.
    for (const std::string name : {"Shot", "Loop"}) {
        const auto a = real.Find(name), b = silent.Find(name);
        ASSERT_TRUE(a && b) << name;
        EXPECT_EQ(b->samples.size(), a->samples.size()) << name;
        EXPECT_EQ(b->sampleRate, a->sampleRate);
        EXPECT_TRUE(std::all_of(b->samples.begin(), b->samples.end(), [](std::int16_t s) { return s == 0; }));
        EXPECT_FALSE(std::all_of(a->samples.begin(), a->samples.end(), [](std::int16_t s) { return s == 0; }));
    }
    // 6 beats at 90 a minute are 4 s, whatever the notes do.
    EXPECT_DOUBLE_EQ(silent.Find("Loop")->LengthSeconds(), 4.0);
}

// The recipe reader walks (and prints) what it read: deep input is refused as it is read.
TEST(ClipRecipeLoader, DeepNestingAndOversizedFilesAreErrorsNotCrashes) {
    {
        const LogCapture log;
        const ClipRecipeFile file = ParseClipRecipes(
            FileWith(R"({ "layers": )" + std::string(10000, '[') + std::string(10000, ']') + " }"), "deep.json");
        // The limit applies while the text is being parsed, so the whole file is refused and even
        // "Good" is lost, unlike with a recipe that is merely wrong.
        EXPECT_FALSE(file.readable);
        ASSERT_EQ(log.ErrorTexts().size(), 1u);
        EXPECT_NE(log.ErrorTexts()[0].find("deep.json:"), std::string::npos) << log.ErrorTexts()[0];
        EXPECT_NE(log.ErrorTexts()[0].find("nested deeper than 256 levels"), std::string::npos);
    }
    const TempFolder folder;
    ASSERT_TRUE(WriteTextFileAtomic(folder.Path("huge.json"), "{}"));
    // Grows the file to one byte over the limit, 1048577 in all. The two characters written first
    // are a valid JSON object, and the error below must be about size.
    std::filesystem::resize_file(folder.Path("huge.json"), kMaxClipRecipeFileBytes + 1);
    const LogCapture log;
    ClipLibrary library;
    const ClipLoadResult result = LoadClipRecipes(folder.Root(), library, {"", true});
    // A file refused for its size counts as one failure.
    EXPECT_EQ(result.failed, 1);
    EXPECT_TRUE(log.Contains("more than the 1048576 allowed"));
}

}  // namespace engine
