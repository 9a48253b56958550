#pragma once
// Images whose lists and tree groups are as long as those of the biggest DLLs
// users open: a safe exception handler table of many entries, a relocation
// group of many blocks and an export directory of many named functions. The
// window's tests take small counts, its benchmark the big ones.

#include "LittleEndian.h"

struct CLongListShape {
    int m_nSehHandlers = 0;
    int m_nRelocationBlocks = 0;
    int m_nEntriesPerBlock = 4;
    int m_nExports = 0;
};

// A DLL with the load configuration's SEHandlerTable, the relocation blocks
// (one per page of a code section, entries ascending) and the named exports
// of the shape; the handlers and functions point into that code.
ByteVector LongListImage(const CLongListShape& shape);
