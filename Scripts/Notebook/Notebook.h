#pragma once
// The clue notebook: the camera button of every close-up keeps a picture of the view (phone
// size, JPEG), the menu's notebook button shows them as a grid, newest first, and tapping one
// shows it over the whole screen. At most kMaxPictures are kept; the oldest goes first. The
// pictures and their list live in notebook/ in the data folder (the browser's storage on the
// web) and survive a restart; a new game clears them.

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Services.h"
#include "engine/ui/Canvas.h"

namespace game {

class Notebook : public engine::Component {
public:
    engine::ObjectRef notebookPanel;         // scene data: NotebookPanel
    std::vector<engine::ObjectRef> photos;   // scene data: NotebookPhoto0, 1, ... (newest first)
    engine::ObjectRef emptyNote;             // scene data: shown while there is no picture
    engine::ObjectRef viewer;                // scene data: the full-screen picture
    engine::Ref<engine::Image> viewerImage;  // scene data

    static constexpr std::size_t kMaxPictures = 30;
    static constexpr glm::ivec2 kPictureSize{360, 640};
    static constexpr int kJpegQuality = 85;
    static constexpr std::string_view FOLDER = "notebook";
    static constexpr std::string_view INDEX_KEY = "Notebook.json";

    // The kept pictures' file names in notebook/, oldest first; read in the creation step.
    std::vector<std::string> pictures;
    int next = 1;  // the number of the next picture's file

    static inline Notebook* instance = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Handlers: the close-ups' camera button, the menu's notebook button, the panel's close
    // button, a photo of the grid (its place, 0 the newest) and the full-screen picture's close band.
    void OnClickCamera();
    void OnClickNotebook();
    void OnClickNotebookClose();
    void OnClickPhoto(int place);
    void OnClickViewer();

    // A new game: every kept picture and the list go.
    static void ClearAll(const engine::Services& services);
    // The sprite name the UI shows a kept picture by.
    static std::string SpriteOf(std::string_view file);

private:
    void Load();
    void SaveIndex() const;
    void ShowGrid();
    bool EnsureDecoded(const std::string& file);
};

}  // namespace game
