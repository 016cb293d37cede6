/*
 * Registers Notebook under the names scene data uses: five fields that refer to the panel, its
 * photos, the empty note and the viewer, and five click handlers. The list of pictures and the
 * next number are not registered as fields.
 */
#include "Scripts/Notebook/Notebook.h"
#include "engine/scene/Registry.h"

namespace game {

void RegisterNotebookComponents(engine::Registry& registry) {
    registry.Register<Notebook>("Notebook")
        .Field("notebookPanel", &Notebook::notebookPanel)
        .Field("photos", &Notebook::photos)
        .Field("emptyNote", &Notebook::emptyNote)
        .Field("viewer", &Notebook::viewer)
        .Field("viewerImage", &Notebook::viewerImage)
        .Handler("OnClickCamera", &Notebook::OnClickCamera)
        .Handler("OnClickNotebook", &Notebook::OnClickNotebook)
        .Handler("OnClickNotebookClose", &Notebook::OnClickNotebookClose)
        .Handler("OnClickPhoto", &Notebook::OnClickPhoto)
        .Handler("OnClickViewer", &Notebook::OnClickViewer);
}

}  // namespace game
