#pragma once
// The images the benchmarks load and show, built with the test builder. Sizes
// are those users meet in big DLLs; contents are pseudo-random where a sort or
// a find would otherwise meet rows already in order.

#include "LittleEndian.h"

#include <cstdint>
#include <string>

// An export directory of n functions, each named once, the names in reverse
// function order so that the name of function i is found at the far end.
ByteVector ExportImage(int nFunctions);
// One imported DLL with n functions, all imported by name.
ByteVector ImportImage(int nFunctions);
// One relocation block of n HIGHLOW entries over a page of pseudo-random
// data, the entries' offsets in pseudo-random order.
ByteVector RelocationImage(int nEntries);

// A DLL as big as users open: every export named, imports from many DLLs, a
// relocation block for each page of a large code section.
struct CBigDllShape {
    int m_nExports = 65535;
    int m_nImportDlls = 50;
    int m_nImportsPerDll = 40;
    int m_nRelocationBlocks = 20000;
    int m_nEntriesPerBlock = 16;
    // As linkers write them: each block's offsets in ascending order.
    bool m_bSortedEntries = false;
    // A PE32+ image: 8-byte thunks and DIR64 relocations.
    bool m_bPe32Plus = false;
};
ByteVector BigDllImage(const CBigDllShape& shape = {});

// A DLL of the size users open with lumvex-dump: the directories of the shape,
// and a code section of cbCode bytes of pseudo-random data in the file, which
// the relocations patch. Written to strPath; returns the file's size.
std::uint64_t WriteBigDllFile(const std::string& strPath, const CBigDllShape& shape,
                              std::uint32_t cbCode);

// The DLL that scripts/bench dumps beside objdump and the window benchmarks
// open: about 100 MB, 20 000 relocation blocks of 60 entries (each block's in
// ascending order, as linkers write them), 40 000 named exports and 2 000
// imports, in PE32 or PE32+ form. Written to strPath; returns the file's size.
std::uint64_t WriteBenchDllFile(const std::string& strPath, bool bPe32Plus = false);

// Writes a file of nSections sections of cbSection bytes of data each, plus
// the headers, to strPath; returns the file's size. Written here rather than
// by the builder, which keeps whole files in memory and caps them at 64 MiB.
std::uint64_t WriteLargeImageFile(const std::string& strPath, int nSections,
                                  std::uint32_t cbSection);

// SizeOfImage 0xF0000000 with a single section of cbData bytes of data.
ByteVector SparseImage(std::uint32_t cbData);
