// The process entry: sets up the system and the application object (title,
// icon), calls WinMain, and on return lets the clean-up destroy the window.
// Command-line arguments are not used.
#include <iostream>

#include "Resources.h"
#include "System.h"
#include "TApplication.h"
#include "WinMain.h"

int main() {
    try {
        const std::unique_ptr<System> system = CreateNativeSystem();
        TApplication application(*system, EmbeddedResources());
        return WinMain(nullptr, nullptr, nullptr, 0);
    } catch (const ENoDisplay& error) {
        std::cerr << "kistenflitz: " << error.what() << "\n"
                  << "The game needs a graphical display (X11 or Wayland). Start it from a desktop session,\n"
                  << "or in a virtual one: xvfb-run -a ./play.sh\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "kistenflitz: " << error.what() << "\n";
        return 1;
    }
}
