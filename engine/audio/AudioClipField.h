#pragma once
// Scene files name clips. A name the library does not hold (yet) becomes a silent clip of
// that name, so a scene loads before (or without) its synthesised sounds; `null` is no clip.

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/scene/Registry.h"

namespace engine {

template <>
struct FieldReader<AudioClipRef> {
    static bool Read(const DataValue& v, LoadContext& ctx, AudioClipRef& out) {
        if (v.IsNull()) {
            out.reset();
            return true;
        }
        if (!v.IsString()) {
            ctx.Error("expected a clip name, found " + v.Describe());
            return false;
        }
        ClipLibrary& library = ClipLibrary::Current();
        out = library.Find(v.AsString());
        if (!out) {
            auto silent = std::make_shared<AudioClip>();
            silent->name = v.AsString();
            library.Add(silent);
            out = silent;
        }
        return true;
    }
};

}  // namespace engine
