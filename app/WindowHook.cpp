#include "app/AppHooks.h"

namespace app {

// No window yet: the driver asks for --headless.
decltype(driver::DriverHooks::runWindow) WindowHook() { return {}; }

}  // namespace app
