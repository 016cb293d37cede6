#pragma once
// Drawings and pictures as GL textures: a drawing library's textures by name, made at the
// size a frame asks for (engine/render/DrawList.h), rasterised on the CPU with their mipmaps.
// Needs the renderer's context current.

#include <GLES3/gl3.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawingLibrary.h"

namespace engine {

// Textures made from one drawing library, by drawing name.
struct TextureCache {
    std::shared_ptr<DrawingLibrary> library;
    int version = -1;
    std::unordered_map<std::string, DrawnTexture> textures;
    // What this frame needs made; node pointers stay valid while the map grows.
    std::vector<DrawnTexture*> pending;
    long pixels = 0;  // of the textures' largest levels, for the stats

    void Release();
    // nullptr for a name the library does not have (logged once).
    DrawnTexture* Find(const std::string& name);
    // The frame shows the texture at `fraction` of its own pixels (the most of both ways).
    void Want(DrawnTexture& texture, float fraction);
    // Rasterises what the frame asked for and uploads it with its mipmaps. quickFrame: the
    // drawings not made yet at a quarter of their size each way (a first frame's).
    void MakePending(bool quickFrame = false);

private:
    void UploadBatch(std::size_t first, std::vector<std::optional<Bitmap>> bitmaps);
};

// The bound texture's image and every level below it, each level made from the one above
// and dropped once the next is made (never the whole chain in memory at once).
void UploadWithMipmaps(const Bitmap& bitmap);

}  // namespace engine
