// The notebook with a stand-in for the host's view capture: the oldest picture goes once
// there are thirty, a damaged or hand-edited list never reaches outside the notebook's
// folder, and without a capture nothing is kept.
#include <string>

#include "Scripts/Notebook/Notebook.h"
#include "engine/render/PngFile.h"
#include "engine/render/ViewCapture.h"
#include "tests/support/GameTest.h"

namespace game::testing {
namespace {

constexpr const char* kScene = R"({ "scene": "Notes", "objects": [
  { "name": "Notes", "components": [{ "type": "Notebook" }] } ] })";

// Feeds the notebook made-up pictures and looks at both its list and the files in its folder. The
// folder outlives a scene unload, so a second Load acts as the game started again.
class NotebookTest : public GameTest {
protected:
    void SetUp() override {
        views_.SetCapture([this](const engine::Scene*, glm::ivec2 size) -> std::optional<engine::Bitmap> {
            engine::Bitmap bitmap(size.x, size.y);
            for (std::size_t p = 0; p < bitmap.pixels.size(); p += 4) {
                // Each shot gets its own level in the first channel, 0, 8, 16 and so on. The 32nd
                // has 31 * 8 = 248; the 33rd wraps round to 0.
                bitmap.pixels[p] = static_cast<std::uint8_t>(shots_ * 8);
                bitmap.pixels[p + 3] = 255;
            }
            ++shots_;
            return bitmap;
        });
    }
    void TearDown() override {
        // The capture holds a pointer to this fixture, so it is taken out before the fixture goes.
        views_.SetCapture({});
        views_.Clear();
    }
    Notebook& Load() {
        LoadSceneText("Notes", kScene);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_NE(Notebook::instance, nullptr);
        return *Notebook::instance;
    }
    std::string InFolder(const std::string& file) const { return engine::PathJoin(DataFile(Notebook::FOLDER), file); }
    int shots_ = 0;
};

TEST_F(NotebookTest, KeepsThirtyPicturesTheOldestGoingFirstAndReadsThemBack) {
    Notebook& notebook = Load();
    // Two more than the limit, so pictures 1 and 2 must leave both the list and the folder.
    for (int i = 0; i < 32; ++i) notebook.OnClickCamera();
    ASSERT_EQ(notebook.pictures.size(), Notebook::kMaxPictures);
    EXPECT_EQ(notebook.pictures.front(), "3.jpg");
    EXPECT_EQ(notebook.pictures.back(), "32.jpg");
    EXPECT_FALSE(engine::FileExists(InFolder("1.jpg")));
    EXPECT_FALSE(engine::FileExists(InFolder("2.jpg")));
    const std::optional<std::string> newest = engine::ReadTextFile(InFolder("32.jpg"));
    ASSERT_TRUE(newest);
    EXPECT_LT(newest->size(), 300u * 1024u);
    const std::optional<engine::Bitmap> back = engine::DecodeImage(*newest);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, Notebook::kPictureSize.x);
    EXPECT_EQ(back->height, Notebook::kPictureSize.y);

    // The game started again: the same list, and the next picture gets a new number.
    runtime_.UnloadScene();
    views_.Clear();
    Notebook& again = Load();
    EXPECT_EQ(again.pictures.size(), Notebook::kMaxPictures);
    // The list holds 30 names at this point, so the number 33 cannot come from its length; it must
    // carry on from the highest one used.
    again.OnClickCamera();
    EXPECT_EQ(again.pictures.back(), "33.jpg");
    EXPECT_EQ(again.pictures.front(), "4.jpg");

    // Takes the services and not a notebook, yet the list of the live notebook must be emptied
    // along with the files.
    Notebook::ClearAll(runtime_.services());
    EXPECT_TRUE(again.pictures.empty());
    EXPECT_FALSE(engine::FileExists(InFolder("33.jpg")));
}

TEST_F(NotebookTest, AHandEditedListNeverReachesOutsideTheNotebook) {
    ASSERT_TRUE(engine::CreateDirectories(logger_, DataFile(Notebook::FOLDER)));
    ASSERT_TRUE(engine::WriteTextFileAtomic(logger_, DataFile("SaveData.json"), "{}"));
    // Only a number followed by .jpg may stay. The two paths, the bare 3, x.jpg and the overlong
    // number are all dropped. "next" is not a number either, so it is worked out from the name
    // that is left: 7 + 1 = 8.
    ASSERT_TRUE(engine::WriteTextFileAtomic(
        logger_, InFolder(std::string(Notebook::INDEX_KEY)),
        R"({"pictures":["../SaveData.json","/etc/passwd","7.jpg",3,"x.jpg","999999999999.jpg"],"next":"many"})"));
    Notebook& notebook = Load();
    EXPECT_EQ(notebook.pictures, std::vector<std::string>{"7.jpg"});
    EXPECT_EQ(notebook.next, 8);
    EXPECT_FALSE(log_.ErrorTexts().empty());
    // 7.jpg is not there: opening the notebook drops it rather than showing an empty frame.
    notebook.OnClickNotebook();
    EXPECT_TRUE(notebook.pictures.empty());
    // Clearing deletes pictures, so a path wrongly kept in the list could have taken the save file
    // with it.
    Notebook::ClearAll(runtime_.services());
    EXPECT_TRUE(engine::FileExists(DataFile("SaveData.json")));
}

TEST_F(NotebookTest, ADamagedListStartsAnEmptyNotebookAndNothingIsKeptWithoutACapture) {
    ASSERT_TRUE(engine::CreateDirectories(logger_, DataFile(Notebook::FOLDER)));
    ASSERT_TRUE(engine::WriteTextFileAtomic(logger_, InFolder(std::string(Notebook::INDEX_KEY)), "{\"pictures\": [1,"));
    Notebook& notebook = Load();
    EXPECT_TRUE(notebook.pictures.empty());
    EXPECT_FALSE(log_.ErrorTexts().empty());
    views_.SetCapture({});
    // With no capture there is no bitmap, and the click must then add neither a name nor a file.
    notebook.OnClickCamera();
    EXPECT_TRUE(notebook.pictures.empty());
    EXPECT_FALSE(engine::FileExists(InFolder("1.jpg")));
}

// The pictures a damaged list named are still in the folder: a new one never takes their place.
TEST_F(NotebookTest, ANewPictureNeverReplacesOneTheDamagedListNoLongerNames) {
    ASSERT_TRUE(engine::CreateDirectories(logger_, DataFile(Notebook::FOLDER)));
    ASSERT_TRUE(engine::WriteTextFileAtomic(logger_, InFolder("1.jpg"), "the player's first picture"));
    ASSERT_TRUE(engine::WriteTextFileAtomic(logger_, InFolder("2.jpg"), "the player's second picture"));
    ASSERT_TRUE(
        engine::WriteTextFileAtomic(logger_, InFolder(std::string(Notebook::INDEX_KEY)), "{\"pictures\": [\"1.jpg\","));
    Notebook& notebook = Load();
    // The list cannot be read, so the files in the folder decide the number: 1 and 2 are taken,
    // which gives 3. The old pictures stay on disk but are not put back in the list.
    notebook.OnClickCamera();
    EXPECT_EQ(notebook.pictures, std::vector<std::string>{"3.jpg"});
    EXPECT_EQ(engine::ReadTextFile(InFolder("1.jpg")), "the player's first picture");
    EXPECT_EQ(engine::ReadTextFile(InFolder("2.jpg")), "the player's second picture");
}

}  // namespace
}  // namespace game::testing
