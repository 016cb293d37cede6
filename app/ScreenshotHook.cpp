#include "app/AppHooks.h"

namespace app {

// No renderer yet: the driver reports that screenshots need one.
decltype(driver::DriverHooks::screenshot) ScreenshotHook() { return {}; }

}  // namespace app
