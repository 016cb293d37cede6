/*
 * Checks two ways of getting at files on the real disk: mapping a file into memory, and finding
 * the fonts installed on the machine. The first test writes files into a temporary folder and
 * compares the mapped bytes with what went in. The second searches for fonts, then hands the paths
 * found to the font loader and looks up glyphs, so its result depends on what the machine has
 * installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/MappedFile.h"
#include "engine/platform/SystemFonts.h"
#include "engine/render/Font.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

TEST(MappedFile, HoldsTheFileAsStoredAndNothingForWhatIsNoFile) {
    Logger logger;
    TempFolder folder;
    std::string large(300000, '\0');
    // 251 is prime, so the bytes step through all of 0 to 250 before they repeat; NUL, CR and LF
    // are among them.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 251);
    // The explicit length 17 keeps the NUL inside the third content; without it the string would
    // end at "breaks".
    for (const std::string& content :
         {std::string(), std::string("a"), std::string("line\r\nbreaks\0kept", 17), large}) {
        const std::string path = folder.Path("file.bin");
        ASSERT_TRUE(WriteTextFileAtomic(logger, path, content));
        std::shared_ptr<const MappedFile> file = MappedFile::Open(path);
        ASSERT_NE(file, nullptr) << content.size() << " bytes";
        ASSERT_EQ(file->size(), content.size());
        if (!content.empty()) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->data()), file->size()), content);
        }
    }
    EXPECT_EQ(MappedFile::Open(folder.Path("missing.bin")), nullptr);
    EXPECT_EQ(MappedFile::Open(folder.Root()), nullptr) << "a folder";
}

TEST(SystemFonts, TheGameFontFirstThenOthersThatLoadAndTextsUseIt) {
    Logger logger;
    const SystemFonts fonts = FindSystemFonts(logger);
#if defined(__EMSCRIPTEN__)
    EXPECT_TRUE(fonts.gameFont.empty());
    EXPECT_TRUE(fonts.fallbacks.empty());
#else
    // The game's font is one of the packages the build installs.
    ASSERT_FALSE(fonts.gameFont.empty()) << "fontconfig finds no IPA P Gothic";
    EXPECT_NE(fonts.gameFont.find("ipagp"), std::string::npos) << fonts.gameFont;
    // The set starts with the game's font, so a fallback that repeats it fails just as one listed
    // twice does.
    std::set<std::string> seen{fonts.gameFont};
    for (const std::string& path : fonts.fallbacks) {
        EXPECT_TRUE(seen.insert(path).second) << path << " twice";
        EXPECT_TRUE(FileExists(path)) << path;
    }

    const FontPaths paths = SystemFontPaths(logger);
    EXPECT_EQ(paths.path, fonts.gameFont);
    std::shared_ptr<const Font> font = Font::LoadGameFont(logger, paths);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->name(), fonts.gameFont);
    EXPECT_NE(font->GlyphIndex(U'畳'), 0) << "the game's font has the Japanese it shows";
    EXPECT_NE(font->GlyphIndex(U'A'), 0);
#endif
}

}  // namespace
}  // namespace engine
