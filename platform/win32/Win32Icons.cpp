// Icons from the program's resources and from decoded pictures.
#include "Win32Icons.h"

#include <algorithm>
#include <vector>

// Makes icons by two separate routes: a resource loaded at the requested size, or pixels in memory
// turned into a colour bitmap and mask for CreateIconIndirect.
HICON LoadMainIcon(int size) {
    auto* icon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    // The fallback is a shared system icon and must not be destroyed, unlike one loaded above.
    return icon ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

// Alpha does the transparency, the mask is unused.
HICON IconFromImage(const Image& image) {
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof(header);
    header.bV5Width = image.width;
    // The negative height makes the rows top-down, so the pixels can be copied in one run.
    header.bV5Height = -image.height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour =
        CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!colour) return nullptr;
    std::copy(image.pixels.begin(), image.pixels.end(), static_cast<Pixel*>(bits));
    // Monochrome rows are padded to 16 bits: a width of 17 takes (17 + 15) / 16 * 2 = 4 bytes.
    std::vector<BYTE> maskBits(static_cast<std::size_t>((image.width + 15) / 16 * 2) * image.height, 0);
    HBITMAP mask = CreateBitmap(image.width, image.height, 1, 1, maskBits.data());
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = mask;
    info.hbmColor = colour;
    HICON icon = mask ? CreateIconIndirect(&info) : nullptr;
    // CreateIconIndirect copies both bitmaps, so they are deleted on success and failure alike.
    DeleteObject(colour);
    if (mask) DeleteObject(mask);
    return icon;
}
