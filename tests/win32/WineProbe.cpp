// kf_wine_probe: looks at a running program's windows from beside it, in the
// same Wine prefix, the way the system's shell sees them, and acts on them as
// the shell would. A program is named by the end of its file's path
// ("\\a\\Kistenflitz.exe"), without regard to case.
//   windows PROGRAM          one line per top-level window of the program
//   file-icon PROGRAM        the icon the shell shows for the program file,
//                            compared with its MAINICON
//   version FILE             the file's version information, as its
//                            properties show it
//   box CAPTION              waits for a message box; its text, icon, buttons
//   resources FILE           one line per resource of the file: type, name,
//                            language; then the manifest's text
//   link FILE                a shell link's target, arguments, folder, icon
//   dialog TITLE-PART        a shown dialog whose title holds the text: its
//                            title, then each shown control's class and text
//   close-taskbar PROGRAM    the taskbar entry's close command
//   end-session PROGRAM      asks every window whether the session may end, then ends it
//   place PROGRAM X Y        moves the program's main window (outer corner)
//   activate PROGRAM         makes the program's main window the foreground one
//   minimize PROGRAM         the main window's minimise command
//   maximize PROGRAM         the main window's maximise command
//   restore PROGRAM          the taskbar entry's restore command
//   minimize-entry PROGRAM   the taskbar entry's minimise command
// Exit status 0 when done, 1 with a message when not.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <cwctype>
#include <string>
#include <vector>

namespace {

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

std::wstring ImagePath(HWND hwnd) {
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (!handle) return {};
    wchar_t path[MAX_PATH * 2] = {};
    DWORD size = MAX_PATH * 2;
    const BOOL ok = QueryFullProcessImageNameW(handle, 0, path, &size);
    CloseHandle(handle);
    return ok ? std::wstring(path, size) : std::wstring();
}

bool IsOfProgram(HWND hwnd, const std::wstring& program) {
    const std::wstring path = Lower(ImagePath(hwnd));
    const std::wstring suffix = Lower(program);
    return path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<HWND> TopLevelWindows(const std::wstring& program) {
    struct Search {
        const std::wstring* program;
        std::vector<HWND> found;
    } search{&program, {}};
    EnumWindows(
        [](HWND hwnd, LPARAM context) -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            if (IsOfProgram(hwnd, *s->program)) s->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

std::wstring TitleOf(HWND hwnd) {
    wchar_t title[512] = {};
    GetWindowTextW(hwnd, title, 512);
    return title;
}

// The shell's rule for a taskbar button: a visible top-level window that no
// other window owns (or that asks for one), and no tool window.
bool HasTaskbarEntry(HWND hwnd) {
    const LONG_PTR exStyle = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    if (!IsWindowVisible(hwnd) || (exStyle & WS_EX_TOOLWINDOW)) return false;
    return GetWindow(hwnd, GW_OWNER) == nullptr || (exStyle & WS_EX_APPWINDOW);
}

HWND TaskbarWindow(const std::wstring& program) {
    for (HWND hwnd : TopLevelWindows(program))
        if (HasTaskbarEntry(hwnd) && ClassOf(hwnd) != L"IME") return hwnd;
    return nullptr;
}

// The visible window with a caption bar that the taskbar window owns.
HWND MainWindow(const std::wstring& program) {
    for (HWND hwnd : TopLevelWindows(program))
        if ((GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION && GetWindow(hwnd, GW_OWNER) &&
            ClassOf(hwnd) != L"#32770")
            return hwnd;
    return nullptr;
}

// The buttons of a window's title bar, as its style asks for them.
std::string TitleBarButtons(HWND hwnd) {
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    if (!(style & WS_SYSMENU)) return "none";
    std::string buttons;
    if (style & WS_MINIMIZEBOX) buttons += "minimise,";
    if (style & WS_MAXIMIZEBOX) buttons += "maximise,";
    return buttons + "close";
}

void PrintUtf8(const std::wstring& text) {
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), length, nullptr, nullptr);
    std::fputs(utf8.c_str(), stdout);
}

int Fail(const char* message) {
    std::fprintf(stderr, "kf_wine_probe: %s\n", message);
    return 1;
}

int ListWindows(const std::wstring& program) {
    for (HWND hwnd : TopLevelWindows(program)) {
        RECT outer{};
        GetWindowRect(hwnd, &outer);
        RECT client{};
        GetClientRect(hwnd, &client);
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        std::printf(
            "window %p foreground=%d visible=%d enabled=%d owned=%d taskbar=%d iconic=%d outer=%ld,%ld,%ld,%ld "
            "client=%ld,%ld,%ld,%ld titlebar=%s class=",
            static_cast<void*>(hwnd), GetForegroundWindow() == hwnd ? 1 : 0, IsWindowVisible(hwnd) ? 1 : 0,
            IsWindowEnabled(hwnd) ? 1 : 0, GetWindow(hwnd, GW_OWNER) ? 1 : 0, HasTaskbarEntry(hwnd) ? 1 : 0,
            IsIconic(hwnd) ? 1 : 0, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top, origin.x,
            origin.y, client.right, client.bottom, TitleBarButtons(hwnd).c_str());
        PrintUtf8(ClassOf(hwnd));
        std::fputs(" title=", stdout);
        PrintUtf8(TitleOf(hwnd));
        std::fputs("\n", stdout);
    }
    return 0;
}

// An icon's colour and mask pixels, as 32-bit rows, for comparing.
std::vector<DWORD> IconPixels(HICON icon) {
    std::vector<DWORD> pixels;
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return pixels;
    HDC dc = GetDC(nullptr);
    for (HBITMAP bitmap : {info.hbmColor, info.hbmMask}) {
        if (!bitmap) continue;
        BITMAP shape{};
        GetObjectW(bitmap, sizeof(shape), &shape);
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        format.bmiHeader.biWidth = shape.bmWidth;
        format.bmiHeader.biHeight = -shape.bmHeight;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        std::vector<DWORD> part(static_cast<std::size_t>(shape.bmWidth) * shape.bmHeight);
        GetDIBits(dc, bitmap, 0, static_cast<UINT>(shape.bmHeight), part.data(), &format, DIB_RGB_COLORS);
        pixels.push_back(static_cast<DWORD>(shape.bmWidth));
        pixels.insert(pixels.end(), part.begin(), part.end());
        DeleteObject(bitmap);
    }
    ReleaseDC(nullptr, dc);
    return pixels;
}

// What the shell shows for the program file: its first icon, compared
// with the file's MAINICON.
int CompareFileIcon(const std::wstring& program) {
    HWND any = MainWindow(program);
    if (!any) return Fail("the program has no main window");
    const std::wstring path = ImagePath(any);
    HMODULE file = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!file) return Fail("cannot open the program file");
    const int size = GetSystemMetrics(SM_CXICON);
    auto* mainIcon = static_cast<HICON>(LoadImageW(file, L"MAINICON", IMAGE_ICON, size, size, 0));
    if (!mainIcon) return Fail("the program file has no MAINICON");
    HICON fileIcon = ExtractIconW(GetModuleHandleW(nullptr), path.c_str(), 0);
    const bool usable = fileIcon && fileIcon != reinterpret_cast<HICON>(1);
    std::printf("file-icon=%s\n", !usable                                        ? "none"
                                  : IconPixels(fileIcon) == IconPixels(mainIcon) ? "MAINICON"
                                                                                 : "other");
    return 0;
}

int ReadBox(const std::wstring& caption) {
    HWND box = nullptr;
    for (int tries = 0; tries < 200 && !box; ++tries) {
        box = FindWindowW(L"#32770", caption.c_str());
        if (!box) Sleep(50);
    }
    if (!box) return Fail("no message box with that caption within 10 s");
    // A message box holds its text in a static control of id 0xFFFF, and
    // its icon in a static control that shows an icon.
    wchar_t text[1024] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 1024);
    HWND icon = nullptr;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM found) -> BOOL {
            if (ClassOf(child) == L"Static" && (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
                *reinterpret_cast<HWND*>(found) = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&icon));
    std::wstring buttons;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM list) -> BOOL {
            if (ClassOf(child) == L"Button" && IsWindowVisible(child)) {
                auto& names = *reinterpret_cast<std::wstring*>(list);
                names += (names.empty() ? L"" : L",") + TitleOf(child);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&buttons));
    HWND owner = GetWindow(box, GW_OWNER);
    std::fputs("text=", stdout);
    PrintUtf8(text);
    std::printf("\nicon=%d\nowner-enabled=%d\ntitlebar=%s\nbuttons=", icon && IsWindowVisible(icon) ? 1 : 0,
                owner && IsWindowEnabled(owner) ? 1 : 0, TitleBarButtons(box).c_str());
    PrintUtf8(buttons);
    std::fputs("\nowner=", stdout);
    PrintUtf8(owner ? TitleOf(owner) : L"");
    std::fputs("\n", stdout);
    return 0;
}

// The strings of the file's version information in the language its
// translation table names first, and the fixed version numbers.
int PrintVersion(const std::wstring& file) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) return Fail("the file has no version information");
    std::vector<BYTE> data(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return Fail("cannot read the version information");
    struct Translation {
        WORD language;
        WORD codePage;
    }* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                        &length) ||
        length < sizeof(Translation))
        return Fail("the version information names no language");
    std::printf("language=%04x codepage=%u\n", translation->language, translation->codePage);
    wchar_t block[64];
    for (const wchar_t* name : {L"ProductName", L"FileDescription", L"ProductVersion", L"FileVersion",
                                L"LegalCopyright", L"CompanyName", L"InternalName", L"OriginalFilename"}) {
        swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language, translation->codePage, name);
        wchar_t* value = nullptr;
        PrintUtf8(name);
        std::fputs("=", stdout);
        if (VerQueryValueW(data.data(), block, reinterpret_cast<void**>(&value), &length) && value) PrintUtf8(value);
        std::fputs("\n", stdout);
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed)
        std::printf("fixed=%d.%d.%d.%d\n", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                    HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
    return 0;
}

std::wstring ResourceId(LPCWSTR id) {
    return IS_INTRESOURCE(id) ? std::to_wstring(reinterpret_cast<ULONG_PTR>(id)) : std::wstring(id);
}

// Types, names and languages as the system's resource lookup enumerates
// them, then the text of manifest 1.
int PrintResources(const std::wstring& file) {
    HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return Fail("cannot open the file's resources");
    EnumResourceTypesW(
        module,
        [](HMODULE m, LPWSTR type, LONG_PTR) -> BOOL {
            EnumResourceNamesW(
                m, type,
                [](HMODULE m2, LPCWSTR t, LPWSTR name, LONG_PTR) -> BOOL {
                    EnumResourceLanguagesW(
                        m2, t, name,
                        [](HMODULE, LPCWSTR t3, LPCWSTR n3, WORD language, LONG_PTR) -> BOOL {
                            std::fputs("type=", stdout);
                            PrintUtf8(ResourceId(t3));
                            std::fputs(" name=", stdout);
                            PrintUtf8(ResourceId(n3));
                            std::printf(" language=%04x\n", language);
                            return TRUE;
                        },
                        0);
                    return TRUE;
                },
                0);
            return TRUE;
        },
        0);
    HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    HGLOBAL loaded = manifest ? LoadResource(module, manifest) : nullptr;
    if (loaded) std::fwrite(LockResource(loaded), 1, SizeofResource(module, manifest), stdout);
    std::fputs("\n", stdout);
    FreeLibrary(module);
    return 0;
}

// What the shell starts through a link, as its properties show it.
int PrintLink(const std::wstring& file) {
    CoInitialize(nullptr);
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return Fail("no shell link object");
    IPersistFile* persist = nullptr;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) ||
        FAILED(persist->Load(file.c_str(), STGM_READ)))
        return Fail("cannot read the link");
    wchar_t text[MAX_PATH * 2] = {};
    link->GetPath(text, MAX_PATH * 2, nullptr, SLGP_RAWPATH);
    std::fputs("target=", stdout);
    PrintUtf8(text);
    text[0] = 0;
    link->GetArguments(text, MAX_PATH * 2);
    std::fputs("\narguments=", stdout);
    PrintUtf8(text);
    text[0] = 0;
    link->GetWorkingDirectory(text, MAX_PATH * 2);
    std::fputs("\nfolder=", stdout);
    PrintUtf8(text);
    text[0] = 0;
    int index = 0;
    link->GetIconLocation(text, MAX_PATH * 2, &index);
    std::fputs("\nicon=", stdout);
    PrintUtf8(text);
    std::printf(",%d\n", index);
    persist->Release();
    link->Release();
    return 0;
}

// A wizard's page is a dialog in a dialog: every shown window below the
// top-level one, in the order the system keeps them.
int PrintDialog(const std::wstring& titlePart) {
    struct Search {
        std::wstring part;
        HWND found = nullptr;
    } search{titlePart};
    EnumWindows(
        [](HWND hwnd, LPARAM context) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(context);
            if (IsWindowVisible(hwnd) && ClassOf(hwnd) == L"#32770" && TitleOf(hwnd).find(s.part) != std::wstring::npos) {
                s.found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (!search.found) return Fail("no shown dialog with that in its title");
    std::fputs("title=", stdout);
    PrintUtf8(TitleOf(search.found));
    std::fputs("\n", stdout);
    EnumChildWindows(
        search.found,
        [](HWND child, LPARAM) -> BOOL {
            if (!IsWindowVisible(child)) return TRUE;
            PrintUtf8(ClassOf(child));
            std::fputs(": ", stdout);
            // GetWindowText would read another program's edit controls'
            // captions, not what they show: the control is asked.
            std::wstring text(4096, L'\0');
            DWORD_PTR length = 0;
            SendMessageTimeoutW(child, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                                5000, &length);
            text.resize(length);
            for (wchar_t& c : text)
                if (c == L'\r' || c == L'\n') c = L' ';
            PrintUtf8(text);
            const LONG_PTR type = GetWindowLongPtrW(child, GWL_STYLE) & BS_TYPEMASK;
            if (ClassOf(child) == L"Button" && (type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON || type == BS_CHECKBOX))
                std::printf(" [%s]", SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED ? "x" : " ");
            std::fputs("\n", stdout);
            return TRUE;
        },
        0);
    return 0;
}

int EndSession(const std::wstring& program) {
    const std::vector<HWND> windows = TopLevelWindows(program);
    if (windows.empty()) return Fail("the program has no window");
    bool agreed = true;
    for (HWND hwnd : windows) {
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutW(hwnd, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer) || !answer)
            agreed = false;
    }
    std::printf("query=%s\n", agreed ? "agreed" : "refused");
    std::fflush(stdout);
    for (HWND hwnd : windows) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(hwnd, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return Fail("usage: kf_wine_probe COMMAND PROGRAM|CAPTION [ARGUMENTS]");
    const std::wstring command = argv[1];
    const std::wstring program = argv[2];
    if (command == L"windows") return ListWindows(program);
    if (command == L"file-icon") return CompareFileIcon(program);
    if (command == L"box") return ReadBox(program);
    if (command == L"version") return PrintVersion(program);
    if (command == L"resources") return PrintResources(program);
    if (command == L"link") return PrintLink(program);
    if (command == L"dialog") return PrintDialog(program);
    if (command == L"end-session") return EndSession(program);
    if (command == L"close-taskbar" || command == L"restore" || command == L"minimize-entry") {
        HWND taskbar = TaskbarWindow(program);
        if (!taskbar) return Fail("the program has no taskbar entry");
        const WPARAM order = command == L"restore" ? SC_RESTORE : command == L"minimize-entry" ? SC_MINIMIZE : SC_CLOSE;
        PostMessageW(taskbar, WM_SYSCOMMAND, order, 0);
        return 0;
    }
    HWND main = MainWindow(program);
    if (!main) return Fail("the program has no main window");
    if (command == L"minimize" || command == L"maximize") {
        PostMessageW(main, WM_SYSCOMMAND, command == L"minimize" ? SC_MINIMIZE : SC_MAXIMIZE, 0);
        return 0;
    }
    if (command == L"activate") return SetForegroundWindow(main) ? 0 : Fail("the window did not come to the front");
    if (command == L"place" && argc == 5) {
        SetWindowPos(main, nullptr, _wtoi(argv[3]), _wtoi(argv[4]), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    return Fail("unknown command");
}
