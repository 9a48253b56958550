#!/usr/bin/env python3
"""Writes the C++ tables of the names that DLLs export by ordinal, walked out
of the export directories of the DLLs named on the command line (Wine's
ws2_32.dll, wsock32.dll and oleaut32.dll), for the imphash of imports that
name no function:  ordinal_names.py OUTPUT.inc DLL..."""
import os
import struct
import sys


def u16(data, offset):
    return struct.unpack_from("<H", data, offset)[0]


def u32(data, offset):
    return struct.unpack_from("<I", data, offset)[0]


def text(data, offset):
    end = data.index(b"\0", offset)
    return data[offset:end].decode("ascii")


class Image:
    """The section table of a PE file, for RVAs to file offsets."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ")
        nt = u32(data, 0x3C)
        if data[nt:nt + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        sections = u16(data, nt + 6)
        optional = nt + 24
        optional_size = u16(data, nt + 20)
        magic = u16(data, optional)
        directories = optional + (96 if magic == 0x10B else 112)
        self.export_rva = u32(data, directories)
        table = optional + optional_size
        self.sections = []
        for i in range(sections):
            header = table + 40 * i
            self.sections.append((u32(data, header + 12), max(u32(data, header + 8), u32(data, header + 16)),
                                  u32(data, header + 20)))

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return rva - start + raw
        raise ValueError("RVA 0x%X in no section" % rva)


def ordinal_names(path):
    with open(path, "rb") as f:
        image = Image(f.read())
    data = image.data
    directory = image.offset(image.export_rva)
    base = u32(data, directory + 16)
    name_count = u32(data, directory + 24)
    names = image.offset(u32(data, directory + 32))
    ordinals = image.offset(u32(data, directory + 36))
    result = {}
    for i in range(name_count):
        ordinal = base + u16(data, ordinals + 2 * i)
        result.setdefault(ordinal, text(data, image.offset(u32(data, names + 4 * i))))
    return sorted(result.items())


def main(output, dlls):
    lines = ["// Written by cmake/ordinal_names.py from the export tables of the DLLs",
             "// below; not to be edited.", ""]
    for path in dlls:
        dll = os.path.basename(path).lower()
        ident = dll.replace(".", "_")
        lines.append("// %s" % path)
        lines.append("inline constexpr COrdinalName k_%s[] = {" % ident)
        for ordinal, name in ordinal_names(path):
            lines.append('    {%d, "%s"},' % (ordinal, name))
        lines.append("};")
        lines.append("")
    lines.append("inline constexpr COrdinalNameTable kOrdinalNameTables[] = {")
    for path in dlls:
        dll = os.path.basename(path).lower()
        lines.append('    {"%s", k_%s},' % (dll, dll.replace(".", "_")))
    lines.append("};")
    with open(output + ".new", "w") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(output + ".new", output)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
