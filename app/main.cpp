#include "app/driver/DriverMain.h"

int main(int argc, char** argv) {
    // The game's own components join the registry once the game's rules are built.
    return driver::DriverMain(argc, argv, nullptr);
}
