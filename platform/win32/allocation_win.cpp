// The program's operator new: a request the system cannot meet shows the fatal-error box
// "分配 N 字节内存失败!" and ends with exit code -1, instead of an exception that nothing
// catches ending the process without a word. (new[] and the nothrow forms come through here.)
#include "platform/win32/allocation_win.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <functional>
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

// The library's helpers that would throw: a length beyond what a container can hold, an index
// out of range, an array size that overflows. The program is built without exceptions, so these
// end the process as an exception that nothing catches did: they abort, as the terminate
// handler below does. Defined here, they keep the library's own versions out of the
// executable, and with them the exception classes, a second std::string implementation and the
// unwinder (about 130 KB).
namespace std {
void __throw_bad_exception() { std::abort(); }
void __throw_bad_alloc() { std::abort(); }
void __throw_bad_array_new_length() { std::abort(); }
void __throw_bad_cast() { std::abort(); }
void __throw_bad_typeid() { std::abort(); }
void __throw_bad_function_call() { std::abort(); }
void __throw_logic_error(const char*) { std::abort(); }
void __throw_domain_error(const char*) { std::abort(); }
void __throw_invalid_argument(const char*) { std::abort(); }
void __throw_length_error(const char*) { std::abort(); }
void __throw_out_of_range(const char*) { std::abort(); }
void __throw_out_of_range_fmt(const char*, ...) { std::abort(); }
void __throw_runtime_error(const char*) { std::abort(); }
void __throw_range_error(const char*) { std::abort(); }
void __throw_overflow_error(const char*) { std::abort(); }
void __throw_underflow_error(const char*) { std::abort(); }
}  // namespace std

// What ends the process should an exception ever go uncaught. The library's default writes the
// exception's demangled name to the standard error of a program that has none, and brings the
// whole demangler into the executable (about 76 KB) for it.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
