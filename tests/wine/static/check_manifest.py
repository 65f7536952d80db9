#!/usr/bin/env python3
"""The application manifest of a built setup.exe, read back from its resources: one manifest
(type 24, id 1) that asks for the highest level the user has and no UI access, with nothing in
it but that, and no version resource beside it. Without such a manifest Windows takes a
32-bit program named like an installer for one and runs it elevated.

Usage: check_manifest.py SETUP_EXE
"""

import struct
import sys
import xml.etree.ElementTree as ElementTree

RT_VERSION = 16
RT_MANIFEST = 24
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"


class PeFile:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        sections, optional_size = struct.unpack_from("<2xH12xH", data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        directories = optional + {0x10B: 96, 0x20B: 112}[magic]
        self.resource_rva, self.resource_size = struct.unpack_from("<II", data, directories + 2 * 8)
        self.sections = []
        table = optional + optional_size
        for index in range(sections):
            virtual_size, rva, raw_size, raw_offset = struct.unpack_from(
                "<IIII", data, table + 40 * index + 8)
            self.sections.append((rva, max(virtual_size, raw_size), raw_offset))

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"RVA {rva:#x} lies in no section")

    def _entries(self, directory):
        """(id or name, is_directory, offset within the resource section) for each entry."""
        base = self.offset(self.resource_rva)
        names, ids = struct.unpack_from("<12xHH", self.data, base + directory)
        for index in range(names + ids):
            key, value = struct.unpack_from("<II", self.data, base + directory + 16 + 8 * index)
            if key & 0x80000000:
                at = base + (key & 0x7FFFFFFF)
                length = struct.unpack_from("<H", self.data, at)[0]
                key = self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
            yield key, bool(value & 0x80000000), value & 0x7FFFFFFF

    def resources(self):
        """(type, name, language, bytes) for every resource."""
        if self.resource_rva == 0:
            return
        base = self.offset(self.resource_rva)
        for kind, _, names in self._entries(0):
            for name, _, languages in self._entries(names):
                for language, _, leaf in self._entries(languages):
                    rva, size = struct.unpack_from("<II", self.data, base + leaf)
                    start = self.offset(rva)
                    yield kind, name, language, self.data[start:start + size]


passed = 0
failed = 0


def check(what, condition, detail=""):
    global passed, failed
    if condition:
        passed += 1
        print(f"ok: {what}")
    else:
        failed += 1
        print(f"FAILED: {what}{': ' + detail if detail else ''}")
    return condition


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as f:
        pe = PeFile(f.read())
    resources = list(pe.resources())
    manifests = [(name, language, body) for kind, name, language, body in resources
                 if kind == RT_MANIFEST]
    check("no version resource", not any(kind == RT_VERSION for kind, *_ in resources))
    if not check("one manifest resource, id 1", [m[0] for m in manifests] == [1],
                 f"ids {[m[0] for m in manifests]}"):
        return 1
    body = manifests[0][2]
    try:
        assembly = ElementTree.fromstring(body)
    except ElementTree.ParseError as error:
        check("the manifest is well-formed XML", False, str(error))
        return 1
    check("the manifest is an assembly", assembly.tag == f"{ASM_V1}assembly", assembly.tag)
    check("it holds trustInfo alone", [child.tag for child in assembly] == [f"{ASM_V3}trustInfo"],
          str([child.tag for child in assembly]))
    levels = assembly.findall(
        f"./{ASM_V3}trustInfo/{ASM_V3}security/{ASM_V3}requestedPrivileges/"
        f"{ASM_V3}requestedExecutionLevel")
    if check("one requested execution level", len(levels) == 1, f"{len(levels)} found"):
        check("level highestAvailable", levels[0].get("level") == "highestAvailable",
              str(levels[0].get("level")))
        check("uiAccess false", levels[0].get("uiAccess") == "false",
              str(levels[0].get("uiAccess")))
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
