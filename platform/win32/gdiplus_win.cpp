/*
 * Starts and stops GDI+, loads PNG pictures kept as RCDATA resources, picks an installed font
 * face, and gives GDI+ a drawing surface whose pixels lie in a GDI DIB section. UsePngResource
 * decodes a resource through a memory stream and hands the picture to a callback while the stream
 * lives. LoadPngResource copies that picture into a bitmap of its own, and PictureCache keeps one
 * such copy per name. FaceChooser remembers which faces GDI+ found and falls back through fixed
 * lists. MemoryCanvas lets GDI+ draw into the DIB and then blits it to another DC.
 */
#include "platform/win32/gdiplus_win.h"

#include <shlwapi.h>

#include <array>

#include "platform/win32/text_win.h"

namespace tk::win32 {
namespace {

// The library's default label faces in order of preference, then faces that carry Chinese
// glyphs on systems without them (Wine with the WenQuanYi fonts).
constexpr std::array<const char*, 3> kDefaultFaces = {"微软雅黑", "黑体", "宋体"};
// Tried only after every face in kDefaultFaces is missing.
constexpr std::array<const char*, 3> kCjkFaces = {"文泉驿正黑", "WenQuanYi Zen Hei", "SimSun"};

// Drops the stream's reference when its unique_ptr goes, which in UsePngResource is after the
// decoded bitmap, declared later, is destroyed.
struct ComRelease {
    void operator()(IUnknown* object) const {
        if (object != nullptr) object->Release();
    }
};

}  // namespace

GdiplusSession::GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    // A failed start leaves token_ at 0, which Shutdown reads as nothing to shut down.
    if (Gdiplus::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok) token_ = 0;
}

void GdiplusSession::Shutdown() {
    if (token_ == 0) return;
    Gdiplus::GdiplusShutdown(token_);
    // Reset, so a second Shutdown does nothing.
    token_ = 0;
}

bool UsePngResource(HINSTANCE instance, const char* name,
                    const std::function<void(Gdiplus::Bitmap&)>& use) {
    HRSRC found = FindResourceA(instance, name, MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    if (found == nullptr) return false;
    HGLOBAL loaded = LoadResource(instance, found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    DWORD size = SizeofResource(instance, found);
    // Returns false without calling use when the resource is missing, empty or cannot be locked.
    if (bytes == nullptr || size == 0) return false;

    std::unique_ptr<IStream, ComRelease> stream(
        SHCreateMemStream(static_cast<const BYTE*>(bytes), size));
    if (!stream) return false;
    // GDI+ may decode lazily from the stream: the picture is used while the stream lives.
    std::unique_ptr<Gdiplus::Bitmap> decoded(Gdiplus::Bitmap::FromStream(stream.get()));
    if (!decoded || decoded->GetLastStatus() != Gdiplus::Ok) return false;
    use(*decoded);
    return true;
}

std::unique_ptr<Gdiplus::Bitmap> LoadPngResource(HINSTANCE instance, const char* name) {
    std::unique_ptr<Gdiplus::Bitmap> copy;
    UsePngResource(instance, name, [&copy](Gdiplus::Bitmap& decoded) {
        int width = static_cast<int>(decoded.GetWidth());
        int height = static_cast<int>(decoded.GetHeight());
        // The copy owns its pixels, so it stays valid after UsePngResource releases the stream;
        // the result is null when the resource fails or the copy cannot be made.
        copy = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
        if (copy->GetLastStatus() != Gdiplus::Ok) {
            copy.reset();
            return;
        }
        Gdiplus::Graphics graphics(copy.get());
        // SourceCopy writes the source's alpha as it is instead of blending it onto the blank
        // copy.
        graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        graphics.DrawImage(&decoded, 0, 0, width, height);
    });
    return copy;
}

Gdiplus::Bitmap* PictureCache::Get(std::string_view name) {
    if (name.empty()) return nullptr;
    auto found = pictures_.find(name);
    if (found == pictures_.end()) {
        std::string key(name);
        // A failed load is stored as null, so a missing picture is looked up only once; an empty
        // name returns null without an entry.
        found = pictures_.emplace(key, LoadPngResource(instance_, key.c_str())).first;
    }
    return found->second.get();
}

bool FaceChooser::Installed(const std::wstring& face) {
    // Each face's answer, found or not, is remembered, so GDI+ is asked once per face.
    auto found = installed_.find(face);
    if (found != installed_.end()) return found->second;
    // A missing face answers FontFamilyNotFound instead of a substitute.
    Gdiplus::FontFamily family(face.c_str());
    bool ok = family.GetLastStatus() == Gdiplus::Ok;
    installed_.emplace(face, ok);
    return ok;
}

// Order: the wanted face, the default faces, the CJK faces, and last whatever GDI+ names as its
// generic sans-serif family.
std::wstring FaceChooser::Choose(std::string_view wanted) {
    if (!wanted.empty()) {
        std::wstring face = Widen(wanted);
        if (Installed(face)) return face;
    }
    for (const auto& list : {kDefaultFaces, kCjkFaces}) {
        for (const char* candidate : list) {
            std::wstring face = Widen(candidate);
            if (Installed(face)) return face;
        }
    }
    WCHAR name[LF_FACESIZE] = {};
    Gdiplus::FontFamily::GenericSansSerif()->GetFamilyName(name);
    return name;
}

MemoryCanvas::MemoryCanvas(HDC reference, int width, int height)
    : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top-down, as GDI+ scan lines run
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(reference);
    bitmap_ = CreateDIBSection(reference, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // If any GDI object fails, surface_ stays null.
    if (dc_ == nullptr || bitmap_ == nullptr || bits == nullptr) return;
    previous_ = SelectObject(dc_, bitmap_);
    // At 32 bits per pixel each DIB row is width * 4 bytes, the stride the GDI+ bitmap is given
    // over the same bits.
    surface_ = std::make_unique<Gdiplus::Bitmap>(width_, height_, width_ * 4, PixelFormat32bppPARGB,
                                                 static_cast<BYTE*>(bits));
    if (surface_->GetLastStatus() != Gdiplus::Ok) surface_.reset();
}

MemoryCanvas::~MemoryCanvas() {
    surface_.reset();  // it points into the DIB: gone before the DIB is
    if (previous_ != nullptr) SelectObject(dc_, previous_);
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    if (dc_ != nullptr) DeleteDC(dc_);
}

void MemoryCanvas::CopyTo(HDC destination, int left, int top) const {
    GdiFlush();  // GDI+ wrote the pixels behind GDI's back
    BitBlt(destination, left, top, width_, height_, dc_, 0, 0, SRCCOPY);
}

void AddRoundedRect(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& box, float radius) {
    if (radius <= 0.0f) {
        path.AddRectangle(box);
        return;
    }
    // d is a corner's diameter: for a box at 0,0 sized 100 by 30 with radius 3, d is 6 and the
    // right and bottom arcs start at x 94 and y 24; one 90-degree arc per corner runs clockwise
    // from the top-left, and the figure joins them with straight edges.
    float d = radius * 2.0f;
    float right = box.X + box.Width - d;
    float bottom = box.Y + box.Height - d;
    path.AddArc(box.X, box.Y, d, d, 180.0f, 90.0f);
    path.AddArc(right, box.Y, d, d, 270.0f, 90.0f);
    path.AddArc(right, bottom, d, d, 0.0f, 90.0f);
    path.AddArc(box.X, bottom, d, d, 90.0f, 90.0f);
    path.CloseFigure();
}

}  // namespace tk::win32
