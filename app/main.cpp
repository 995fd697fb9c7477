// The process entry: reads the command line, sets up the system and the
// application object (title, icon), calls WinMain, and on return lets the
// clean-up destroy the window.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Resources.h"
#include "StartUp.h"
#include "System.h"
#include "TApplication.h"

namespace {
// stdio, not iostreams: the streams' start-up alone would touch half a
// megabyte of the C++ library in every run, for lines that hardly ever come.
void Say(std::FILE* to, const std::string& text) { std::fputs(text.c_str(), to); }
}  // namespace

int main(int argc, char** argv) {
    StartOptions options;
    try {
        options = ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    } catch (const ECommandLine& error) {
        Say(stderr, "kistenflitz: " + std::string(error.what()) + "\n" + CommandLineUsage("kistenflitz"));
        return 2;
    }
    if (options.help) {
        Say(stdout, CommandLineUsage("kistenflitz"));
        return 0;
    }
    try {
        const std::unique_ptr<SystemSeam> system = CreateNativeSeam();
        if (options.scale) system->RequestScale(*options.scale);
        TApplication application(*system, EmbeddedResources());
        if (options.pixelsPerInch) application.SetPixelsPerInch(*options.pixelsPerInch);
        return WinMain(nullptr, nullptr, nullptr, 0);
    } catch (const ENoDisplay& error) {
        // The seam's message says why and what can be done about it.
        Say(stderr, "kistenflitz: " + std::string(error.what()) + "\n");
        return 1;
    } catch (const std::bad_alloc&) {
        Say(stderr, "kistenflitz: Zu wenig Arbeitsspeicher.\n");
        return 0;
    } catch (const std::exception& error) {
        // Out of memory before the application object stood, say: there is
        // nothing to show a box with, and the program still ends as normally.
        Say(stderr, "kistenflitz: " + std::string(error.what()) + "\n");
        return 0;
    }
}
