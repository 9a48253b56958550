#include "DumpJson.h"

#include "ByteScan.h"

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
            {"kind", static_cast<int>(node.nKind)},
            {"index", node.nViewIndex},
            {"children", std::move(children)}};
}

void AppendJsonStrings(COutBuffer& out, std::span<const std::string_view> texts) {
    // The array copied whole into the buffer; only if a text needs the
    // library's escaping is it written again, text by text.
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
            bEscape = bEscape || MayNeedJsonEscape(texts[i]);
            std::memcpy(p, texts[i].data(), texts[i].size());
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
    for (const std::unique_ptr<PeTreeNode>& pTop : tree.Root()->vecChildren)
        nodes.push_back(NodeToJson(*pTop));
    return nodes;
}

std::string JsonText(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AppendJsonString(COutBuffer& out, std::string_view strText) {
    // Printable ASCII but the quote and the backslash is its own JSON text;
    // everything else takes the library's escaping, invalid UTF-8 included.
    if (MayNeedJsonEscape(strText)) {
        out.Append(JsonText(std::string(strText)));
        return;
    }
    out.Put('"');
    out.Append(strText);
    out.Put('"');
}

void WriteListJson(COutBuffer& out, const CDumpedList& list) {
    const CSortListCtrl& rows = *list.pList;
    out.Put('{');
    AppendMember(out, "kind", list.nKind);
    out.Put(',');
    AppendMember(out, "index", list.nIndex);
    out.Put(',');
    AppendMember(out, "selector", list.nSelector);
    out.Put(',');
    AppendMember(out, "result", list.nResult);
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

void CJsonAllWriter::AddList(const CDumpedList& list) {
    if (m_eStage != Stage::Views && m_eStage != Stage::Details)
        return;
    m_out.Append(m_bArrayEmpty ? "\n" : ",\n");
    WriteListJson(m_out, list);
    m_bArrayEmpty = false;
}

void CJsonAllWriter::AdvanceTo(Stage eTarget) {
    while (m_eStage < eTarget) {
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
