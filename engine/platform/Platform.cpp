/*
 * Holds Platform's destructor, the one virtual function defined out of line.
 */
#include "engine/platform/Platform.h"

namespace engine {

Platform::~Platform() = default;

}  // namespace engine
