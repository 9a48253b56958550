#pragma once
// A resource's bytes decoded by its type, as rows of the content list: the
// version information, a manifest's lines, a string table block, the headers
// of icons, cursors and bitmaps, and the first bytes of anything else.

#include "document/VersionInfo.h"
#include "image/ResourceWalk.h"
#include "views/FieldRow.h"

#include <cstdint>
#include <optional>
#include <vector>

struct CResourceContent {
    std::vector<FieldRow> vecRows;
    WalkCut cut;
    // A last row that is no cut by a limit: the hex dump is a preview.
    std::string strNotice;
};

// A row at qwRva: its file address through the section table.
FieldRow ContentRow(const CPeImage& image, std::uint64_t qwRva, std::string strItem,
                    std::string strValue, std::string strNote);

// The rows of the document's decoded version information of data.
CResourceContent VersionInfoContent(const CPeImage& image, const CResourceBytes& data,
                                    const CVersionInfo& info);
CResourceContent DecodeManifest(const CPeImage& image, const CResourceBytes& data);
// wNameId is the block's id: it holds strings (wNameId - 1) * 16 to + 15.
CResourceContent DecodeStringTable(const CPeImage& image, const CResourceBytes& data,
                                   std::optional<std::uint16_t> wNameId);
// Icons and cursors (the cursor's hot spot first), bitmaps, and groups.
CResourceContent DecodePictureHeader(const CPeImage& image, const CResourceBytes& data,
                                     std::uint16_t wType);
CResourceContent DecodeHexDump(const CPeImage& image, const CResourceBytes& data);
