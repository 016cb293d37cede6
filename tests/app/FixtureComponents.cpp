// The driver's fixture: a lamp that can be tapped in the room and switched from a button.
#include "app/driver/DriverMain.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

namespace {

// Gives the driver a one-component fixture: RegisterFixture binds Lamp's field and handlers to
// names, and main passes that function to DriverMain; a tap lights the glow and starts a coroutine
// that hides it half a second later.
class Lamp : public engine::Component {
public:
    engine::ObjectRef glow;

    void Start() override { logger().Info("Lamp ready"); }

    void OnClick() {
        logger().Info("Lamp lit");
        if (glow) glow->SetActive(true);
        StartCoroutine(FadeLater());
    }

    void Switch(int state) {
        logger().InfoF("Lamp switched {}", state);
        // Any nonzero state shows the glow, so -1 counts as on; a fade pending from an earlier tap
        // is not cancelled here.
        if (glow) glow->SetActive(state != 0);
    }

private:
    engine::Routine FadeLater() {
        co_await engine::WaitForSeconds(0.5);
        logger().Info("Lamp faded");
        if (glow) glow->SetActive(false);
    }
};

void RegisterFixture(engine::Registry& registry) {
    registry.Register<Lamp>("Lamp")
        .Field("glow", &Lamp::glow)
        .Handler("OnClick", &Lamp::OnClick)
        .Handler("Switch", &Lamp::Switch);
}

}  // namespace

int main(int argc, char** argv) {
    driver::DriverHooks hooks;
    // Stored, not called, here; it must be set before the hooks go to DriverMain.
    hooks.registerComponents = RegisterFixture;
    return driver::DriverMain(argc, argv, hooks);
}
