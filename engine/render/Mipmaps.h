#pragma once
// Mipmap levels made on the CPU. A software GL (llvmpipe, SwiftShader) makes them with a
// draw per level and a shader it compiles first, which costs milliseconds per texture at
// start-up; halving a premultiplied image here costs a fraction of that, and the levels go
// up with glTexImage2D like the image itself.

#include <vector>

#include "engine/render/Bitmap.h"

namespace engine {

// The next level: half the size each way (rounded down, at least 1), each pixel the mean
// of the pixels it covers (two or three each way when a side is odd). The image is
// premultiplied, so the mean is right for colour and coverage alike.
Bitmap HalveBitmap(const Bitmap& source);

// Every level below the image, down to 1 x 1 (none for a 1 x 1 image).
std::vector<Bitmap> MipLevelsBelow(const Bitmap& image);

}  // namespace engine
