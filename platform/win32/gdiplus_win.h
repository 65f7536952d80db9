// GDI+ and GDI plumbing shared by the skinned controls: the GDI+ session, pictures loaded from
// the program's resources, the choice of an installed face and the scoped GDI objects that
// double-buffered painting needs.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first: the GDI+ headers rely on its types.
#include <gdiplus.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tk::win32 {

// One GDI+ start-up for the whole process; Shutdown may come early, on the way out.
class GdiplusSession {
  public:
    GdiplusSession();
    ~GdiplusSession() { Shutdown(); }
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;
    void Shutdown();

  private:
    ULONG_PTR token_ = 0;
};

// A PNG stored as an RCDATA resource, decoded and handed to `use` while the resource stream
// it may still read from lives. False when the resource is missing or cannot be decoded.
bool UsePngResource(HINSTANCE instance, const char* name,
                    const std::function<void(Gdiplus::Bitmap&)>& use);

// The same PNG decoded into a premultiplied 32-bit bitmap that no longer depends on the
// resource stream. Null when the resource is missing or cannot be decoded.
std::unique_ptr<Gdiplus::Bitmap> LoadPngResource(HINSTANCE instance, const char* name);

// Pictures by resource name, each loaded once; a missing one stays null and its users draw
// their fallback look.
class PictureCache {
  public:
    explicit PictureCache(HINSTANCE instance) : instance_(instance) {}
    Gdiplus::Bitmap* Get(std::string_view name);
    void Clear() { pictures_.clear(); }

  private:
    HINSTANCE instance_;
    std::map<std::string, std::unique_ptr<Gdiplus::Bitmap>, std::less<>> pictures_;
};

// Faces: the wanted face when it is installed, else the first installed of the library's
// default faces, else an installed CJK face, else the generic sans-serif. Answers are cached.
class FaceChooser {
  public:
    std::wstring Choose(std::string_view wanted);
    // The face an empty font record stands for.
    std::wstring Default() { return Choose({}); }

  private:
    bool Installed(const std::wstring& face);
    std::map<std::wstring, bool> installed_;
};

// Scoped GDI objects.
struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const {
        if (object != nullptr) DeleteObject(object);
    }
};
using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;

struct IconDeleter {
    void operator()(HICON icon) const {
        if (icon != nullptr) DestroyIcon(icon);
    }
};
using UniqueIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

// BeginPaint/EndPaint.
class PaintScope {
  public:
    explicit PaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
    ~PaintScope() { EndPaint(window_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return dc_; }

  private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// An off-screen 32-bit top-down DIB selected into a memory DC, with a GDI+ bitmap over the same
// pixels: controls draw with GDI+ in software and the result goes to the screen in one BitBlt.
class MemoryCanvas {
  public:
    MemoryCanvas(HDC reference, int width, int height);
    ~MemoryCanvas();
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;
    bool ok() const { return surface_ != nullptr; }
    Gdiplus::Bitmap& surface() { return *surface_; }
    // Copies the canvas to (left, top) of the destination.
    void CopyTo(HDC destination, int left = 0, int top = 0) const;

  private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    std::unique_ptr<Gdiplus::Bitmap> surface_;
};

// A rounded rectangle as a path (radius 0: a plain rectangle).
void AddRoundedRect(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& box, float radius);

}  // namespace tk::win32
