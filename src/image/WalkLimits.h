#pragma once
// Caps that keep walks over hostile images bounded. Each lies far above what a
// real 32-bit image can hold, so no real file's list is ever cut by one.

#include <cstddef>
#include <cstdint>

namespace walk_limits {
// Export ordinals and the name-ordinal array are 16 bits wide, so no function
// beyond index 0xFFFF can ever be reached; a larger NumberOfFunctions is garbage.
inline constexpr std::uint32_t kMaxExportFunctions = 0x10000;
// Names can alias functions, so allow more names than functions, but not the
// billions a forged NumberOfNames asks for.
inline constexpr std::uint32_t kMaxExportNames = 0x100000;
// A thunk array names functions of one DLL, which exports at most 0x10000.
inline constexpr std::uint32_t kMaxThunks = 0x10000;
// Real images import from a few hundred DLLs at most.
inline constexpr std::uint32_t kMaxImportDescriptors = 0x10000;
// The thunks of all descriptors together. Descriptors may share one array, so
// without it 0x10000 descriptors of 0x10000 thunks each would list 2^32 rows
// from an image of under 2 MiB; real images import some ten thousand functions
// in all. The descriptor that crosses it is the last one listed, and whole:
// with one array of 0x10000 thunks shared by all, two descriptors are. Its
// rows, some 50 bytes of text each, share the output's fixed allowance with
// the other directories' limits, so a forged file that reaches several of
// them at once still writes in proportion to its size.
inline constexpr std::uint32_t kMaxImportThunksInDirectory = 0x20000;
// A directory holds at most one block per 4 KiB page of a 4 GiB image.
inline constexpr std::uint32_t kMaxRelocationBlocks = 0x100000;
// A block patches one 4 KiB page: 12-bit offsets reach 4096 places, and even a
// second slot for every one of them needs 8192 entries. A SizeOfBlock in a
// 4 GiB image could otherwise claim a billion.
inline constexpr std::uint32_t kMaxRelocationEntries = 0x10000;
// Programs delay-load a few dozen DLLs at most; views look descriptors up by
// walking the chain, so the cap also bounds that walk.
inline constexpr std::uint32_t kMaxDelayImportDescriptors = 0x400;
// The thunks of both arrays of all delay-load descriptors together: they may
// share one array, and 0x400 descriptors of 0x10000 thunks each would list
// 2^27 rows; programs delay-load a few hundred functions. A descriptor that
// would pass it is not listed.
inline constexpr std::uint32_t kMaxDelayImportThunksInDirectory = 0x20000;
// The name bytes the lists of one directory read: the import, the delay-load
// and the bound import directory each count their DLL names and the names
// their thunks show, the export directory the names its function list
// shows. Entries may all name one name of 4 KiB, so without it a thunk
// array of 256 KiB would show 256 MiB of names. Of Wine's DLLs, the C++
// runtimes' export lists read the most, under 256 KiB; four directories at
// this cap stay within 8 MiB.
inline constexpr std::uint32_t kMaxNameBytesInDirectory = 0x200000;
// Bound import descriptors and their forwarder refs together: one per DLL a
// program imports from, and the refs count is 16 bits wide.
inline constexpr std::uint32_t kMaxBoundImportEntries = 0x10000;
// Bound import entries past the bytes the file fills: a descriptor there is
// the all-zero terminator, but a descriptor's 16-bit refs count reaches 65535
// zero refs into the loader's zero pages. Real directories lie in the file.
inline constexpr std::uint32_t kMaxBoundImportZeroPageEntries = 0x100;
// A TLS callback array names a handful of functions.
inline constexpr std::uint32_t kMaxTlsCallbacks = 0x1000;
// Linkers write up to about ten debug directory entries.
inline constexpr std::uint32_t kMaxDebugEntries = 0x400;
// A PDB path is a file path; the cap keeps a record without a zero from
// pulling in a whole section.
inline constexpr std::uint32_t kMaxPdbPathLength = 0x1000;
// The safe exception handlers of one image: one per function with a handler.
inline constexpr std::uint32_t kMaxSafeSehHandlers = 0x10000;
// The Guard CF table lists every function whose address is taken; the largest
// 32-bit DLLs list under 100 000.
inline constexpr std::uint32_t kMaxGuardCfFunctions = 0x40000;
// The entries of both load configuration tables together that lie past the
// bytes the file fills: zeros the loader maps, which a forged count over a
// huge SizeOfImage lists by the hundred thousand from a file of 4 KiB. Real
// tables lie in the file.
inline constexpr std::uint32_t kMaxLoadConfigZeroPageEntries = 0x1000;
// The linker writes its signature right behind a DOS stub of some hundred
// bytes; the search for it stops this far behind the DOS header.
inline constexpr std::uint32_t kMaxRichHeaderSearch = 0x10000;
// Resource directories: a real image holds some thousands of entries at
// most. Entries of a forged directory may all point at one subdirectory, so
// without a cap over the whole walk three levels of 0x20000 entries each
// would list 2^51 nodes.
inline constexpr std::uint32_t kMaxResourceEntries = 0x10000;
// The content lists of a whole resource directory, over bytes the file does
// not hold: each data entry counts with its bytes past its section's raw
// data, up to the 4 KiB a hex preview shows. Entries that share bytes are
// shown once, so what the file holds is shown once; but entries of 24 bytes
// each could name 4 KiB apiece of an image's zero-filled pages and list a
// preview of 256 rows each, six times their bytes in text. Real images'
// resources lie in the file.
inline constexpr std::uint32_t kMaxResourceZeroPageBytes = 0x80000;
// A resource's name is a UTF-16 count of up to 65535 units; real ones are
// short words.
inline constexpr std::uint32_t kMaxResourceNameUnits = 0x400;
// Rows of a decoded resource: lines of a manifest, keys of a version block.
inline constexpr std::uint32_t kMaxResourceTextRows = 0x10000;
// The hex dump of a resource is a preview of its first bytes, 16 per row;
// its last row says how many more there are.
inline constexpr std::uint32_t kMaxResourceDumpRows = 0x100;
// Signatures are a few kilobytes each; a table claiming more entries is garbage.
inline constexpr std::uint32_t kMaxCertificates = 0x100;
// The certificate table kept from the file: real ones are some tens of kilobytes.
inline constexpr std::uint32_t kMaxCertificateTableSize = 0x1000000;
// The section entropy reads each section's raw data; sections of a real file
// do not overlap, so together they read the file about once. Forged ones can
// each claim the whole file, 65535 times over: what they read together stops
// at this many times the file's size (ranges read before are not read again).
inline constexpr std::uint32_t kMaxEntropyReadsPerFileByte = 4;
// Each range read for the entropy keeps a 2 KiB histogram until its end.
inline constexpr std::size_t kMaxEntropyRanges = 4096;
// Metadata roots list five streams; the count is 16 bits wide.
inline constexpr std::uint32_t kMaxMetadataStreams = 0x100;
// The x64 exception table has one entry per function that is not a leaf:
// Wine's kernel32 lists some 500, the largest 64-bit programs some hundred
// thousand. A forged Size in an image of 4 GiB claims 350 million.
inline constexpr std::uint32_t kMaxRuntimeFunctions = 0x80000;
// The metadata version text is padded to a multiple of 4; real ones are "v4.0.30319".
inline constexpr std::uint32_t kMaxMetadataVersionLength = 0x100;
} // namespace walk_limits
