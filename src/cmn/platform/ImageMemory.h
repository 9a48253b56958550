#pragma once
// The blocks image buffers live in: a file laid out by the loader or a module
// copied out of a process. Both are made read-only once filled.

#include <cstddef>
#include <cstdint>

// A zeroed read-write block of cb bytes, whole pages, followed by one page no
// read may touch; null for cb 0 or when the system refuses. Untouched pages
// cost no memory (an anonymous mapping, or VirtualAlloc), so a huge
// SizeOfImage is harmless: only the bytes copied in are ever resident.
std::uint8_t* AllocateImageBlock(std::size_t cb);
// The cb bytes at pBytes, inside a block, are about to be written whole (a
// read of the file straight into place): where they cover whole huge pages,
// these are asked for (transparent huge pages), so that a big section costs a
// few page faults instead of one per page. Pages that hold none of the bytes
// stay untouched. Nothing to do where the system has no such pages.
void PrepareImageRange(std::uint8_t* pBytes, std::size_t cb);
// Makes the block's pages read-only (mprotect, VirtualProtect); false on failure.
bool SealImageBlock(std::uint8_t* pBlock, std::size_t cb);
// Gives back a block of AllocateImageBlock(cb); null does nothing.
void FreeImageBlock(std::uint8_t* pBlock, std::size_t cb);
// From now on, blocks of at most cbMax bytes have all their pages made at
// once when mapped (0, the default: none). Threads that load many images at
// once (lumvex-dump --summary) otherwise wait on each other's page faults;
// the viewer keeps a huge SizeOfImage costless. Nothing to do on Windows.
void PrefaultImageBlocksUpTo(std::size_t cbMax);
// The size of one page of memory.
std::size_t SystemPageSize();
