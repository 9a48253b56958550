#pragma once
// The views: one function per node kind that has a view, and the detail
// lists, each from a document to rows, returning its row count (the
// relocation entry list may return -1 or -2). The node kind registry names
// which kind shows which; the field list runs them.

#include "document/PeDocument.h"
#include "views/ViewRows.h"

// Field views, by kind.
int ShowDosHeader(const CPeDocument& document, CViewRows& out);
int ShowNtHeaders(const CPeDocument& document, CViewRows& out);
int ShowFileHeader(const CPeDocument& document, CViewRows& out);
int ShowOptionalHeader(const CPeDocument& document, CViewRows& out);
int ShowDataDirectory(const CPeDocument& document, CViewRows& out);
int ShowSectionHeader(const CPeDocument& document, CViewRows& out, int nIndex);
int ShowImportDescriptor(const CPeDocument& document, CViewRows& out, int nIndex);
int ShowExportDirectory(const CPeDocument& document, CViewRows& out);
int ShowRelocationBlock(const CPeDocument& document, CViewRows& out, int nIndex);
int ShowDelayImportDescriptor(const CPeDocument& document, CViewRows& out, int nIndex);
int ShowBoundImportDirectory(const CPeDocument& document, CViewRows& out);
int ShowTlsDirectory(const CPeDocument& document, CViewRows& out);
int ShowDebugDirectory(const CPeDocument& document, CViewRows& out, int nIndex);
int ShowLoadConfigDirectory(const CPeDocument& document, CViewRows& out);
int ShowRichHeader(const CPeDocument& document, CViewRows& out);
int ShowResourceDirectory(const CPeDocument& document, CViewRows& out, int nIndex);
int ShowResourceData(const CPeDocument& document, CViewRows& out, int nIndex);
int ShowCertificate(const CPeDocument& document, CViewRows& out, int nIndex);
int ShowComDescriptor(const CPeDocument& document, CViewRows& out);
// The PE32+ exception table's entries.
int ShowExceptionTable(const CPeDocument& document, CViewRows& out);
// The file's size, hashes (when the document computes them), imphash,
// the sections' entropy and the overlay.
int ShowFileInformation(const CPeDocument& document, CViewRows& out);

// Detail lists.
int ShowThunkList(const CPeDocument& document, CViewRows& out, int nIndex, int nSelector);
int ShowExportFunctionList(const CPeDocument& document, CViewRows& out);
int ShowRelocationEntryList(const CPeDocument& document, CViewRows& out, int nIndex);
int ShowDelayThunkList(const CPeDocument& document, CViewRows& out, int nIndex, int nSelector);
int ShowTlsCallbackList(const CPeDocument& document, CViewRows& out);
int ShowLoadConfigTableList(const CPeDocument& document, CViewRows& out, int nSelector);
int ShowResourceContentList(const CPeDocument& document, CViewRows& out, int nIndex);
int ShowMetadataRootList(const CPeDocument& document, CViewRows& out);
