#include <gtest/gtest.h>

#include "engine/platform/SystemFonts.h"
#include "engine/render/Font.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
#if defined(__EMSCRIPTEN__)
    // Under node the tests read the machine's disk, but there is no font lookup: the page
    // brings its own font, and the tests take the file it is cut from.
    engine::Font::SetDefaultPath(TATAMI_TEST_FONT);
#else
    // Texts draw in the game's font from the machine's fonts, as the game's own start does.
    engine::UseSystemFonts();
#endif
    return RUN_ALL_TESTS();
}
