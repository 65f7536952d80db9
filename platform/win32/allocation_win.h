// Where a failed request for memory ends: the toolkit's fatal-error end, as for every other
// misuse, with the number of bytes asked for.
#pragma once

#include <cstddef>

#include "platform/toolkit.h"

namespace tk::win32 {

void EndFailedAllocationsThrough(Toolkit& toolkit);

// What the program's operator new does when the system has no memory for it.
[[noreturn]] void EndFailedAllocation(std::size_t size);

}  // namespace tk::win32
