#include "DumpJson.h"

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
} // namespace

nlohmann::ordered_json TreeToJson(const CPeTreeContent& tree) {
    nlohmann::ordered_json nodes = nlohmann::ordered_json::array();
    for (const std::unique_ptr<PeTreeNode>& pTop : tree.Root()->vecChildren)
        nodes.push_back(NodeToJson(*pTop));
    return nodes;
}

nlohmann::ordered_json ListToJson(const CDumpedList& list) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const std::vector<std::string>& vecRow : list.vecRows)
        rows.push_back(vecRow);
    return {{"kind", list.nKind},     {"index", list.nIndex},       {"selector", list.nSelector},
            {"result", list.nResult}, {"columns", list.vecColumns}, {"rows", std::move(rows)}};
}

std::string JsonText(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

CJsonAllWriter::CJsonAllWriter(std::ostream& out, const std::string& strFile, std::int32_t nLoad)
    : m_out(out) {
    m_out << "{" << JsonText("file") << ":" << JsonText(strFile) << "," << JsonText("load") << ":"
          << JsonText(nLoad);
}

void CJsonAllWriter::WriteTree(const CPeTreeContent& tree) {
    if (m_eStage >= Stage::Tree)
        return;
    m_eStage = Stage::Tree;
    m_out << ",\n" << JsonText("tree") << ":" << JsonText(TreeToJson(tree));
}

void CJsonAllWriter::AddList(const CDumpedList& list) {
    if (m_eStage != Stage::Views && m_eStage != Stage::Details)
        return;
    m_out << (m_bArrayEmpty ? "\n" : ",\n") << JsonText(ListToJson(list));
    m_bArrayEmpty = false;
}

void CJsonAllWriter::AdvanceTo(Stage eTarget) {
    while (m_eStage < eTarget) {
        if (m_eStage == Stage::Views || m_eStage == Stage::Details)
            m_out << (m_bArrayEmpty ? "]" : "\n]");
        m_eStage = static_cast<Stage>(static_cast<int>(m_eStage) + 1);
        switch (m_eStage) {
        case Stage::Tree:
            m_out << ",\n" << JsonText("tree") << ":[]";
            break;
        case Stage::Views:
        case Stage::Details:
            m_out << ",\n" << JsonText(m_eStage == Stage::Views ? "views" : "details") << ":[";
            m_bArrayEmpty = true;
            break;
        case Stage::Done:
            m_out << "}\n";
            break;
        case Stage::Head:
            break;
        }
    }
}
