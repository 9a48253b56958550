#pragma once
// The JSON output. Texts hold bytes of the file, which need not be UTF-8:
// such bytes are written as U+FFFD, so the output is always valid UTF-8.

#include "DumpList.h"
#include "OutBuffer.h"

class CDumpRows;

#include <nlohmann/json.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Objects keep their members in the order written, as the output lists them.
nlohmann::ordered_json TreeToJson(const CPeTreeContent& tree); // [NODE...]
// The same text as JsonText(TreeToJson(tree)), written node by node.
void WriteTreeJson(COutBuffer& out, const CPeTreeContent& tree);

// Compact text of a value, invalid UTF-8 replaced.
std::string JsonText(const nlohmann::ordered_json& value);
// A text as a JSON string, exactly as JsonText writes it, without the library.
void AppendJsonString(COutBuffer& out, std::string_view strText);
// [TEXT...], compact.
void AppendJsonStrings(COutBuffer& out, std::span<const std::string_view> texts);
// LIST: {"kind", "index", "selector", "result", "columns": [TEXT...],
// "rows": [[TEXT...]...]}, compact, written row by row.
void WriteListJson(COutBuffer& out, const CDumpedList& list);
// Its start, up to the result: what follows is ,"columns":...}.
void WriteListJsonHead(COutBuffer& out, const CDumpedList& list);

// Writes the --all object piece by piece, so that an image with a great many
// lists never needs all of them in memory at once:
// {"file", "load", "tree", "views": [LIST...], "details": [LIST...]}.
class CJsonAllWriter {
public:
    CJsonAllWriter(COutBuffer& out, const std::string& strFile, std::int32_t nLoad);
    // In this order; a member that is skipped is written empty.
    void WriteTree(const CPeTreeContent& tree);
    void BeginViews() { AdvanceTo(Stage::Views); }
    void BeginDetails() { AdvanceTo(Stage::Details); }
    // To the array begun last: the rows filled for list (FillDumpRows).
    void AddList(const CDumpRows& rows, const CDumpedList& list);
    void Finish() { AdvanceTo(Stage::Done); }

private:
    enum class Stage { Head, Tree, Views, Details, Done };
    void AdvanceTo(Stage eTarget);

    COutBuffer& m_out;
    Stage m_eStage = Stage::Head;
    bool m_bArrayEmpty = true;
};
