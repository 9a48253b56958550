#include "DumpJson.h"

#include "ByteScan.h"
#include "DumpRows.h"

#include "listctrl/SortListCtrl.h"

#include <cstring>
#include <span>
#include <vector>

namespace {
nlohmann::ordered_json NodeToJson(const PeTreeNode& node) {
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const std::unique_ptr<PeTreeNode>& pChild : node.vecChildren)
        children.push_back(NodeToJson(*pChild));
    return {{"text", node.strText},
            {"kind", KindNumber(node.nKind)},
            {"index", node.nViewIndex},
            {"children", std::move(children)}};
}

// The length of the well-formed UTF-8 sequence at the start of text, or 0
// when there is none; then *pcbBad is the length of its longest start that
// could still have begun one (at least 1), which one U+FFFD replaces.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t* pcbBad) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t cbSequence = 0;
    unsigned char bySecondLow = 0x80;
    unsigned char bySecondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        cbSequence = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        cbSequence = 3;
        if (lead == 0xE0)
            bySecondLow = 0xA0; // shorter forms are overlong
        else if (lead == 0xED)
            bySecondHigh = 0x9F; // surrogates are no characters
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        cbSequence = 4;
        if (lead == 0xF0)
            bySecondLow = 0x90;
        else if (lead == 0xF4)
            bySecondHigh = 0x8F; // nothing beyond U+10FFFF
    }
    std::size_t cb = 1;
    while (cb < cbSequence && cb < text.size()) {
        const auto next = static_cast<unsigned char>(text[cb]);
        const unsigned char byLow = cb == 1 ? bySecondLow : 0x80;
        const unsigned char byHigh = cb == 1 ? bySecondHigh : 0xBF;
        if (next < byLow || next > byHigh)
            break;
        ++cb;
    }
    if (cbSequence != 0 && cb == cbSequence)
        return cbSequence;
    *pcbBad = cb;
    return 0;
}

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// What a JSON string holds for the text, without its quotes: the quote, the
// backslash and the control characters escaped (the five with a short form
// by it, the others as a backslash, u and four lower-case hex digits),
// well-formed UTF-8 as it is, and every longest start of a sequence that
// cannot be completed as one U+FFFD.
void AppendJsonEscaped(COutBuffer& out, std::string_view text) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::size_t nRun = 0; // the start of bytes that go on as they are
    std::size_t i = 0;
    while (i < text.size()) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if (ch >= 0x20 && ch < 0x80 && ch != '"' && ch != '\\') {
            ++i;
            continue;
        }
        std::size_t cbBad = 0;
        if (ch >= 0x80) {
            if (const std::size_t cb = Utf8SequenceLength(text.substr(i), &cbBad)) {
                i += cb;
                continue;
            }
        }
        out.Append(text.substr(nRun, i - nRun));
        switch (ch) {
        case '"':
            out.Append("\\\"");
            break;
        case '\\':
            out.Append("\\\\");
            break;
        case '\b':
            out.Append("\\b");
            break;
        case '\f':
            out.Append("\\f");
            break;
        case '\n':
            out.Append("\\n");
            break;
        case '\r':
            out.Append("\\r");
            break;
        case '\t':
            out.Append("\\t");
            break;
        default:
            if (ch < 0x20) {
                const char szEscape[] = {
                    '\\', 'u', '0', '0', kHexDigits[ch >> 4], kHexDigits[ch & 0xF]};
                out.Append(std::string_view(szEscape, sizeof szEscape));
            } else {
                out.Append(kReplacementCharacter);
                i += cbBad - 1;
            }
        }
        ++i;
        nRun = i;
    }
    out.Append(text.substr(nRun));
}

void AppendMember(COutBuffer& out, const char* pszName, long long llValue) {
    AppendJsonString(out, pszName);
    out.Put(':');
    out.AppendDecimal(llValue);
}

// NodeToJson's object, written as it goes: a tree of 65 536 resource or
// import nodes would otherwise be held whole as objects first.
void WriteNodeJson(COutBuffer& out, const PeTreeNode& node) {
    out.Append("{\"text\":");
    AppendJsonString(out, node.strText);
    out.Put(',');
    AppendMember(out, "kind", static_cast<int>(node.nKind));
    out.Put(',');
    AppendMember(out, "index", node.nViewIndex);
    out.Append(",\"children\":[");
    bool bFirst = true;
    for (const std::unique_ptr<PeTreeNode>& pChild : node.vecChildren) {
        if (!bFirst)
            out.Put(',');
        bFirst = false;
        WriteNodeJson(out, *pChild);
    }
    out.Append("]}");
}
} // namespace

void WriteTreeJson(COutBuffer& out, const CPeTreeContent& tree) {
    out.Put('[');
    bool bFirst = true;
    for (const std::unique_ptr<PeTreeNode>& pTop : tree.Root()->vecChildren) {
        if (!bFirst)
            out.Put(',');
        bFirst = false;
        WriteNodeJson(out, *pTop);
    }
    out.Put(']');
}

nlohmann::ordered_json TreeToJson(const CPeTreeContent& tree) {
    nlohmann::ordered_json nodes = nlohmann::ordered_json::array();
    // The root is only the holder of the top nodes and gets no entry of its own.
    for (const std::unique_ptr<PeTreeNode>& pTop : tree.Root()->vecChildren)
        nodes.push_back(NodeToJson(*pTop));
    return nodes;
}

std::string JsonText(const nlohmann::ordered_json& value) {
    // An indent of -1 keeps everything on one line, and false leaves valid non-ASCII text as
    // UTF-8. Without the replace handler, dump would throw on the first invalid byte.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AppendJsonString(COutBuffer& out, std::string_view strText) {
    out.Put('"');
    // Printable ASCII but the quote and the backslash is its own JSON text.
    if (MayNeedJsonEscape(strText))
        AppendJsonEscaped(out, strText);
    else
        out.Append(strText);
    out.Put('"');
}

void AppendJsonStrings(COutBuffer& out, std::span<const std::string_view> texts) {
    // The array copied whole into the buffer; only if a text may need an
    // escape is it written again, text by text.
    std::size_t cbArray = texts.size() * 3 + 2;
    for (std::string_view text : texts)
        cbArray += text.size();
    if (char* p = out.Reserve(cbArray)) {
        bool bEscape = false;
        *p++ = '[';
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (i > 0)
                *p++ = ',';
            *p++ = '"';
            bEscape = CopyMayNeedJsonEscape(p, texts[i]) || bEscape;
            p += texts[i].size();
            *p++ = '"';
        }
        *p++ = ']';
        if (!bEscape) {
            out.Commit(p);
            return;
        }
    }
    out.Put('[');
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out.Put(',');
        AppendJsonString(out, texts[i]);
    }
    out.Put(']');
}

void WriteListJsonHead(COutBuffer& out, const CDumpedList& list) {
    out.Put('{');
    AppendMember(out, "kind", list.nKind);
    out.Put(',');
    AppendMember(out, "index", list.nIndex);
    out.Put(',');
    AppendMember(out, "selector", list.nSelector);
    out.Put(',');
    AppendMember(out, "result", list.nResult);
}

void WriteListJson(COutBuffer& out, const CDumpedList& list) {
    const CSortListCtrl& rows = *list.pList;
    WriteListJsonHead(out, list);
    out.Append(",\"columns\":");
    std::vector<std::string_view> vecTitles;
    for (int nColumn = 0; nColumn < rows.ColumnCount(); ++nColumn)
        vecTitles.emplace_back(rows.ColumnTitle(nColumn));
    AppendJsonStrings(out, vecTitles);
    out.Append(",\"rows\":[");
    bool bFirst = true;
    for (const RowRecord& row : rows.Rows()) {
        if (!bFirst)
            out.Put(',');
        bFirst = false;
        AppendJsonStrings(out, row.Texts());
    }
    out.Append("]}");
}

CJsonAllWriter::CJsonAllWriter(COutBuffer& out, const std::string& strFile, std::int32_t nLoad)
    : m_out(out) {
    // Leaves the object open and without a trailing comma; each later member starts with its own
    // comma.
    m_out.Put('{');
    AppendJsonString(m_out, "file");
    m_out.Put(':');
    AppendJsonString(m_out, strFile);
    m_out.Put(',');
    AppendMember(m_out, "load", nLoad);
}

void CJsonAllWriter::WriteTree(const CPeTreeContent& tree) {
    if (m_eStage >= Stage::Tree)
        return;
    m_eStage = Stage::Tree;
    m_out.Append(",\n\"tree\":");
    WriteTreeJson(m_out, tree);
}

void CJsonAllWriter::AddList(const CDumpRows& rows, const CDumpedList& list) {
    if (m_eStage != Stage::Views && m_eStage != Stage::Details)
        return;
    m_out.Append(m_bArrayEmpty ? "\n" : ",\n");
    rows.Write(m_out, list);
    m_bArrayEmpty = false;
}

void CJsonAllWriter::AdvanceTo(Stage eTarget) {
    // One stage at a time, so skipped members still appear: Finish right after the constructor
    // writes empty tree, views and details arrays and then the brace. A stage already reached
    // writes nothing.
    while (m_eStage < eTarget) {
        // Closes the array of the stage being left, so it must come before the stage is raised.
        if (m_eStage == Stage::Views || m_eStage == Stage::Details)
            m_out.Append(m_bArrayEmpty ? "]" : "\n]");
        m_eStage = static_cast<Stage>(static_cast<int>(m_eStage) + 1);
        switch (m_eStage) {
        case Stage::Tree:
            m_out.Append(",\n\"tree\":[]");
            break;
        case Stage::Views:
        case Stage::Details:
            m_out.Append(m_eStage == Stage::Views ? ",\n\"views\":[" : ",\n\"details\":[");
            m_bArrayEmpty = true;
            break;
        case Stage::Done:
            m_out.Append("}\n");
            break;
        case Stage::Head:
            break;
        }
    }
}
