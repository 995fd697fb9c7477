// The Windows program's entry. The system calls WinMain; before the program's
// own WinMain (app/StartUp.cpp, built here as ProgramWinMain) runs, this sets
// up what the run time's start-up sets up: the system seam with the
// application window, and the application object with its title and icon.
#include <windows.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Resources.h"
#include "TApplication.h"
#include "Win32Strings.h"
#include "Win32System.h"

// app/StartUp.cpp: the start-up sequence; uses none of its arguments.
int ProgramWinMain(void* hInstance, void* hPrevInstance, char* lpCmdLine, int nCmdShow);

namespace {
// Where exit() destroys them too, the application object first: when the
// session ends the program stops from inside a message, with the same
// clean-up as at a normal end.
std::unique_ptr<SystemSeam> nativeSeam;
std::unique_ptr<TApplication> application;
}  // namespace

// The application window carries the application title, by the same rule
// and from the same path as the application object's.
std::unique_ptr<SystemSeam> CreateNativeSeam() { return CreateWin32Seam(ApplicationTitleFromPath(Win32ProgramPath())); }

namespace {

// A program of the window system has no terminal to print to: what the
// Linux program prints, the usage or an option it cannot use, is said in a
// box, and the program ends with the same code, 0 after --help and 2 after
// a wrong option.
constexpr int kExitHelp = 0;
constexpr int kExitWrongOption = 2;

// The usage is laid out in columns for a terminal's fixed-width letters; a
// box wraps its lines in a proportional font. Each option goes on one line
// with a tab before its description, and the lines that continue one join it.
std::string BoxLayout(const std::string& text) {
    std::string laidOut;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos) {
            laidOut += '\n';
            continue;
        }
        if (indent > 2 && !laidOut.empty() && laidOut.back() == '\n') {
            laidOut.back() = ' ';  // a continuation of the line before
            laidOut += line.substr(indent) + '\n';
            continue;
        }
        line.erase(0, indent);
        if (indent > 0) {
            const std::size_t gap = line.find("  ");
            if (gap != std::string::npos) line = line.substr(0, gap) + '\t' + line.substr(line.find_first_not_of(' ', gap));
        }
        laidOut += line + '\n';
    }
    return laidOut;
}

int ShowCommandLine(const std::string& text, UINT icon, int exitCode) {
    const std::wstring wide = WideFromUtf8(BoxLayout(text));
    const std::wstring title = WideFromUtf8(ApplicationTitleFromPath(Win32ProgramPath()));
    MessageBoxW(nullptr, wide.c_str(), title.c_str(), MB_OK | icon);
    return exitCode;
}

std::string ProgramFileName() {
    const std::string path = Win32ProgramPath();
    return path.substr(path.find_last_of("\\/") + 1);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand) {
    try {
        // The options are ASCII: the run time's narrow arguments do.
        const StartOptions options =
            ParseCommandLine(std::vector<std::string>(__argv + (__argc > 0 ? 1 : 0), __argv + __argc));
        if (options.help) return ShowCommandLine(CommandLineUsage(ProgramFileName()), MB_ICONINFORMATION, kExitHelp);
        nativeSeam = CreateNativeSeam();
        if (options.scale) nativeSeam->RequestScale(*options.scale);
        application = std::make_unique<TApplication>(*nativeSeam, EmbeddedResources());
        if (options.pixelsPerInch) application->SetPixelsPerInch(*options.pixelsPerInch);
        const int result = ProgramWinMain(instance, previousInstance, commandLine, showCommand);
        application.reset();
        nativeSeam.reset();
        return result;
    } catch (const ECommandLine& error) {
        return ShowCommandLine(std::string(error.what()) + "\n\n" + CommandLineUsage(ProgramFileName()),
                               MB_ICONERROR, kExitWrongOption);
    } catch (const std::exception& error) {
        // Only the set-up itself can fail here (the program's errors are
        // shown by its WinMain): shown like every error of the start-up,
        // then the program ends as it always does.
        const std::wstring text = WideFromUtf8(std::string(error.what()) + ".");
        const std::wstring title = WideFromUtf8(ApplicationTitleFromPath(Win32ProgramPath()));
        MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
        return 0;
    }
}
