// Owners for the Win32 resources the Windows side holds: kernel handles, COM interface pointers
// and shell item lists allocated by the COM task allocator.
#pragma once

#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include <utility>

namespace tk::win32 {

// A kernel handle closed with CloseHandle. Both 0 and INVALID_HANDLE_VALUE mean "none", since
// CreateFile reports failure with the one and most other calls with the other.
class ScopedHandle {
  public:
    ScopedHandle() = default;
    explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
    ~ScopedHandle() { Reset(); }
    ScopedHandle(ScopedHandle&& other) noexcept : handle_(other.Release()) {}
    ScopedHandle& operator=(ScopedHandle&& other) noexcept {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    explicit operator bool() const { return valid(); }

    HANDLE Release() { return std::exchange(handle_, nullptr); }
    void Reset(HANDLE handle = nullptr) {
        if (valid()) {
            ::CloseHandle(handle_);
        }
        handle_ = handle;
    }

  private:
    HANDLE handle_ = nullptr;
};

// A COM interface pointer that owns one reference.
template <typename T>
class ComPtr {
  public:
    ComPtr() = default;
    ~ComPtr() { Reset(); }
    ComPtr(ComPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            Reset();
            ptr_ = std::exchange(other.ptr_, nullptr);
        }
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }

    // The out-parameter for CoCreateInstance / QueryInterface; drops what was held before.
    void** PutVoid() {
        Reset();
        return reinterpret_cast<void**>(&ptr_);
    }

    void Reset() {
        if (ptr_ != nullptr) {
            ptr_->Release();
            ptr_ = nullptr;
        }
    }

    template <typename U>
    HRESULT As(const IID& iid, ComPtr<U>& out) const {
        return ptr_->QueryInterface(iid, out.PutVoid());
    }

  private:
    T* ptr_ = nullptr;
};

// Memory from the COM task allocator (an item ID list the shell hands over, a string from
// CoTaskMemAlloc), freed with CoTaskMemFree.
template <typename T>
class CoTaskMemPtr {
  public:
    CoTaskMemPtr() = default;
    explicit CoTaskMemPtr(T* ptr) : ptr_(ptr) {}
    ~CoTaskMemPtr() { ::CoTaskMemFree(ptr_); }
    CoTaskMemPtr(CoTaskMemPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    CoTaskMemPtr& operator=(CoTaskMemPtr&& other) noexcept {
        if (this != &other) {
            ::CoTaskMemFree(ptr_);
            ptr_ = std::exchange(other.ptr_, nullptr);
        }
        return *this;
    }
    CoTaskMemPtr(const CoTaskMemPtr&) = delete;
    CoTaskMemPtr& operator=(const CoTaskMemPtr&) = delete;

    T* get() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }

  private:
    T* ptr_ = nullptr;
};

using ScopedPidl = CoTaskMemPtr<ITEMIDLIST>;

}  // namespace tk::win32
