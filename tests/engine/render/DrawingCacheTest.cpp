/*
 * Checks the on-disk store of rendered drawings, first directly through DrawingCache and then
 * through DrawingLibrary. An image is written under a name and a number and read back by name,
 * number and size, where a mismatch gives an empty optional instead of an image. The library tests
 * share one folder between several library objects, so what one keeps is there for the next to
 * read.
 */
#include "engine/core/Log.h"
#include "engine/render/DrawingCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Files.h"
#include "engine/render/DrawingLibrary.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

Bitmap Gradient(int width, int height) {
    Bitmap image(width, height);
    // The cast wraps past 255, so byte 37 (259) is stored as 3. Neighbouring bytes still differ,
    // which lets the comparison notice shifted or swapped data.
    for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>(i * 7);
    return image;
}

TEST(DrawingCache, KeepsImagesUntilTheKeyOrTheSizeChanges) {
    Logger logger;
    TempFolder folder;
    const DrawingCache cache(logger, folder.Path("drawings"));
    EXPECT_FALSE(cache.Read("tatami", 1, {4, 3}));
    const Bitmap image = Gradient(4, 3);
    cache.Write("tatami", 1, image);
    const std::optional<Bitmap> kept = cache.Read("tatami", 1, {4, 3});
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->pixels, image.pixels);
    EXPECT_FALSE(cache.Read("tatami", 2, {4, 3}));
    // 3 by 4 has as many pixels as 4 by 3, so a check of the byte count alone would accept it.
    EXPECT_FALSE(cache.Read("tatami", 1, {3, 4}));

    // A newer image of the drawing replaces the older file; a drawing whose name merely
    // starts the same keeps its own.
    cache.Write("tatami-mat", 5, Gradient(2, 2));
    cache.Write("tatami", 9, Gradient(4, 3));
    EXPECT_FALSE(cache.Read("tatami", 1, {4, 3}));
    EXPECT_TRUE(cache.Read("tatami", 9, {4, 3}));
    EXPECT_TRUE(cache.Read("tatami-mat", 5, {2, 2}));
    // Three images were written under two names. A third file here would mean the image with key 1
    // was left behind.
    EXPECT_EQ(folder.Entries("drawings").size(), 2u);
}

TEST(DrawingCache, ADamagedFileIsAMiss) {
    Logger logger;
    TempFolder folder;
    const DrawingCache cache(logger, folder.Path("drawings"));
    cache.Write("shoji", 3, Gradient(4, 4));
    const std::string path = folder.Path("drawings/" + folder.Entries("drawings").front());
    const std::string whole = *ReadTextFile(path);
    // In turn: one byte short, one byte too long, cut off after 12 bytes, and full length with a
    // wrong first letter.
    for (const std::string& damaged : {whole.substr(0, whole.size() - 1), whole + "x", "TDRAW001" + whole.substr(8, 4),
                                       std::string("XDRAW001") + whole.substr(8)}) {
        ASSERT_TRUE(WriteTextFileAtomic(logger, path, damaged));
        EXPECT_FALSE(cache.Read("shoji", 3, {4, 4})) << damaged.size() << " bytes";
    }
}

// A start that finds its drawings kept shows them without drawing them again; a changed
// drawing is drawn afresh.
TEST(DrawingCache, TheLibraryReadsWhatAnEarlierStartKept) {
    Logger logger;
    TempFolder folder;
    const std::string red = R"({ "drawings": { "dot": { "size": [2, 2], "background": "#ff0000", "ops": [] } } })";
    {
        DrawingLibrary library(logger);
        library.SetCacheFolder(folder.Path("drawings"));
        ASSERT_TRUE(library.LoadText(red, "a.json"));
        ASSERT_TRUE(library.Render("dot"));
    }
    ASSERT_EQ(folder.Entries("drawings").size(), 1u);
    // Mark the kept image, so that reading it back shows.
    const std::string path = folder.Path("drawings/" + folder.Entries("drawings").front());
    std::string bytes = *ReadTextFile(path);
    // The picture is 2 by 2 with four bytes a pixel, so the fourth byte from the end is the red of
    // pixel (1, 1). A fresh drawing would give 255 there, not 7.
    bytes[bytes.size() - 4] = 7;
    ASSERT_TRUE(WriteTextFileAtomic(logger, path, bytes));

    DrawingLibrary again(logger);
    again.SetCacheFolder(folder.Path("drawings"));
    ASSERT_TRUE(again.LoadText(red, "a.json"));
    const std::optional<Bitmap> kept = again.Render("dot");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->At(1, 1)[0], 7);
    EXPECT_EQ(kept->At(0, 0)[0], 255);

    // Same folder and same name but another background, so the red image kept under "dot" must not
    // be returned.
    DrawingLibrary changed(logger);
    changed.SetCacheFolder(folder.Path("drawings"));
    ASSERT_TRUE(changed.LoadText(R"({ "drawings": { "dot": { "size": [2, 2], "background": "#00ff00", "ops": [] } } })",
                                 "a.json"));
    EXPECT_EQ(changed.Render("dot")->Get(1, 1), glm::vec4(0, 1, 0, 1));
}

}  // namespace
}  // namespace engine
