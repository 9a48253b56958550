#pragma once
// What --all prints: the tree, then every view and every detail list of it,
// as text or as one JSON object. Each list goes straight from its view into
// the output (DumpRows.h): the same bytes as the field list would give.

#include "OutBuffer.h"

#include <cstdint>
#include <ostream>
#include <string>

class CPeDocument;
class CPeTreeContent;

void WriteAllText(COutBuffer& out, const CPeDocument& document, const CPeTreeContent& tree);
// strFile names the source; for nLoad other than 0 only the head is filled.
void WriteAllJson(COutBuffer& out, const CPeDocument& document, const CPeTreeContent& tree,
                  const std::string& strFile, std::int32_t nLoad);

// The same into a stream.
void WriteAllText(std::ostream& out, const CPeDocument& document, const CPeTreeContent& tree);
void WriteAllJson(std::ostream& out, const CPeDocument& document, const CPeTreeContent& tree,
                  const std::string& strFile, std::int32_t nLoad);
