/*
 * Walks the requests that ViewRequests and DetailRequests derive from the tree, views before
 * details. All lists of a run share one CDumpRows: FillDumpRows fills it for a request, and the
 * result is written out before the next request fills it again. The JSON path sends the same lists
 * through a CJsonAllWriter, whose calls must come in the order tree, views, details, finish.
 */
#include "DumpAll.h"

#include "DumpJson.h"
#include "DumpRows.h"
#include "DumpText.h"

#include "views/ListRequests.h"

void WriteAllText(COutBuffer& out, const CPeDocument& document, const CPeTreeContent& tree) {
    WriteTreeText(out, tree);
    CDumpRows rows(DumpFormat::Text);
    // One request list at a time: each holds an entry per relocation block.
    for (const bool bDetails : {false, true})
        for (const CListRequest& request : bDetails ? DetailRequests(tree) : ViewRequests(tree)) {
            const CDumpedList dumped = FillDumpRows(document, request, rows);
            out.Put('\n');
            rows.Write(out, dumped);
        }
}

void WriteAllJson(COutBuffer& out, const CPeDocument& document, const CPeTreeContent& tree,
                  const std::string& strFile, std::int32_t nLoad) {
    CJsonAllWriter writer(out, strFile, nLoad);
    // With a nonzero nLoad nothing is filled; Finish then steps through the stages passed over and
    // writes "tree", "views" and "details" as empty arrays.
    if (nLoad == 0) {
        CDumpRows rows(DumpFormat::Json);
        writer.WriteTree(tree);
        writer.BeginViews();
        for (const CListRequest& request : ViewRequests(tree))
            writer.AddList(rows, FillDumpRows(document, request, rows));
        writer.BeginDetails();
        for (const CListRequest& request : DetailRequests(tree))
            writer.AddList(rows, FillDumpRows(document, request, rows));
    }
    writer.Finish();
}

void WriteAllText(std::ostream& out, const CPeDocument& document, const CPeTreeContent& tree) {
    COutBuffer buffer(StreamSink(out));
    WriteAllText(buffer, document, tree);
}

void WriteAllJson(std::ostream& out, const CPeDocument& document, const CPeTreeContent& tree,
                  const std::string& strFile, std::int32_t nLoad) {
    COutBuffer buffer(StreamSink(out));
    WriteAllJson(buffer, document, tree, strFile, nLoad);
}
