#pragma once
// A class registers itself in its own source file:
//
//     ENGINE_REGISTRATION(Monoire, registry) {
//         registry.Register<Monoire>("Monoire").Field("answer", &Monoire::answer)...;
//     }
//
// at namespace scope of the library's namespace (game for Scripts/, engine for engine/). The
// build gathers every ENGINE_REGISTRATION of a library's sources into one generated list of
// functions (cmake/TypeRegistrations.cmake), which the library's registration entry point
// (game::RegisterGameComponents, engine::RegisterEngineComponents) walks over the registry
// it is handed. That list names every block, so the linker keeps each one even from a static
// library, and nothing is written at start-up: a host registers into its own registry.
//
// Only what scene data may set is registered: fields the code computes (solved and clickable
// flags, created back buttons, positions it records) stay closed to it, while answers and
// patterns are level data and are open. A handler that takes more than an int (a back handler
// handed its button) is only ever a listener the object adds itself, never a binding.

#include "engine/scene/Registry.h"

// The parameter's name is the second argument, so it cannot be parenthesised.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define ENGINE_REGISTRATION(Name, registry)                       \
    void EngineRegistration_##Name(::engine::Registry& registry); \
    void EngineRegistration_##Name(::engine::Registry& registry)
// NOLINTEND(bugprone-macro-parentheses)
