#pragma once
// Sound recipes from the content files: every *.json under a folder holds
//
//   {
//     "sampleRate": 22050,                  // default for the file's clips
//     "instruments": { "NAME": LAYER, ... }, // layer templates shared by the file's clips
//     "clips": { "CLIP NAME": CLIP, ... }
//   }
//
// CLIP: "layers" (a list of LAYER), and for music "tempo" (beats a minute), "beats" (the
// length in beats), "instruments" and "tracks" (notes in the notation of NoteSequence.h
// played on an instrument); plus "length", "loop", "gain", "peakDb", "reverb", "lowpass",
// "highpass", "fadeIn", "fadeOut", "seed". LAYER: "voice", "instrument" (a template it
// starts from), "note", "start", "length", "gain", "envelope", "filter", ... — the fields
// of ClipRecipe.h. content/audio/README.md describes them all.
//
// An instruments.json at the top of the folder, { "instruments": { ... } } and nothing else,
// holds the instruments that every file may use (a file's own of the same name win).
//
// Bad data never stops the game: each bad recipe is reported in the error log with its
// file, its name and the field at fault, and is left out; the others load.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/ClipRecipe.h"

namespace engine {

// The most one sound recipe file may hold; the largest the game ships is about 20 KB.
// Nesting deeper than kMaxJsonDepth is refused too.
inline constexpr std::size_t kMaxClipRecipeFileBytes = 1024 * 1024;

class ClipLibrary;
class Logger;

struct ClipRecipeFile {
    std::vector<ClipRecipe> recipes;
    int failed = 0;        // recipes left out (each reported)
    bool readable = true;  // false when the file as a whole was not a recipe file (reported)
};

// fileName names the file in the error lines written to log.
ClipRecipeFile ParseClipRecipes(Logger& log, std::string_view text, std::string_view fileName);

struct ClipLoadResult {
    int loaded = 0;
    int failed = 0;  // recipes or whole files left out, each reported in the error log
};

struct ClipLoadOptions {
    // When set, each rendered clip is kept there as NAME-FINGERPRINT.wav (see
    // RecipeFingerprint) and read back on later starts instead of being made again, until
    // its recipe or the synthesiser changes; older files of the clip are removed then.
    std::string cacheFolder;
    // Each clip is made as long as its recipe says, but silent and without synthesis: for
    // runs where nothing is heard (the headless driver, whole-game tests).
    bool silent = false;
};

// Makes every recipe of every *.json under folder (in file-name order) into library.
// A clip named in two files is reported and the second one left out. A missing folder is
// only noted in the log: a content folder without sounds (test fixtures) is legitimate.
ClipLoadResult LoadClipRecipes(Logger& log, const std::string& folder, ClipLibrary& library,
                               const ClipLoadOptions& options = {});

}  // namespace engine
