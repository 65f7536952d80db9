// The program's operator new: a request the system cannot meet shows the fatal-error box
// "分配 N 字节内存失败!" and ends with exit code -1, instead of an exception that nothing
// catches ending the process without a word. (new[] and the nothrow forms come through here.)
#include "platform/win32/allocation_win.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tk::win32 {
namespace {

Toolkit* g_toolkit = nullptr;
bool g_failing = false;

}  // namespace

[[noreturn]] void EndFailedAllocation(std::size_t size) {
    // The fatal end allocates its text itself; should that fail too, there is nothing to show.
    if (g_toolkit == nullptr || g_failing) std::abort();
    g_failing = true;
    // Formatted in place: there may be no memory for a text.
    char message[64] = "分配 ";
    char* end = message + std::strlen(message);
    end = std::to_chars(end, message + 32, size).ptr;
    std::strcpy(end, " 字节内存失败!");
    g_toolkit->Fatal(0, message);
    std::abort();  // not reached: the fatal end does not return
}

void EndFailedAllocationsThrough(Toolkit& toolkit) { g_toolkit = &toolkit; }

}  // namespace tk::win32

void* operator new(std::size_t size) {
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    tk::win32::EndFailedAllocation(size);
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

// What ends the process should an exception ever go uncaught. The library's default writes the
// exception's demangled name to the standard error of a program that has none, and brings the
// whole demangler into the executable (about 76 KB) for it.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
