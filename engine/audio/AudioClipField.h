#pragma once
// Scene files name clips, found in the clips of the runtime's content. A name not held
// there (yet) becomes a silent clip of that name, so a scene loads before (or without) its
// synthesised sounds; the stand-in belongs to the field alone, and the library is left as it
// was (an output that plays clips by name finds the real one once it is made). `null` is no
// clip.

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Services.h"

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
        const Content* content = ctx.services() ? ctx.services()->content : nullptr;
        const ClipLibrary* library = content ? content->clips() : nullptr;
        out = library ? library->Find(v.AsString()) : nullptr;
        if (!out) {
            auto silent = std::make_shared<AudioClip>();
            silent->name = v.AsString();
            out = silent;
        }
        return true;
    }
};

}  // namespace engine
