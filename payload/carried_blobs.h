#pragma once

#include "payload/carried_manifest.h"  // generated from manifest.txt

// The bytes of the carried files as they lie in the program's read-only data, one {begin, end}
// pair per file in the order of payload/manifest.txt. The table is defined by the generated
// assembler source of the carried_payload library; the asm label gives the symbol the same
// name on every target (no leading underscore on 32-bit Windows).
struct CarriedBlob {
    const unsigned char* begin;
    const unsigned char* end;
};

extern "C" const CarriedBlob carried_blobs[kCarriedFileCount] asm("carried_blobs");
