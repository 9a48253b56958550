/*
 * Writes the whole dump as text or JSON: the tree first, then the view lists, then the detail
 * lists. Each request goes through DumpList with the same list control, and its result is handed
 * on before the next is made. The stream overloads wrap the stream in a COutBuffer and call the
 * buffer ones.
 */
#include "DumpAll.h"

#include "DumpJson.h"
#include "DumpList.h"
#include "DumpText.h"

#include "views/PeListCtrl.h"

void WriteAllText(COutBuffer& out, CPeListCtrl& list, const CPeTreeContent& tree) {
    WriteTreeText(out, tree);
    // Both request vectors are built before the first DumpList call, while the JSON version asks
    // for the detail requests after the views are added.
    for (const auto& vecRequests : {ViewRequests(tree), DetailRequests(tree)})
        for (const CListRequest& request : vecRequests) {
            CDumpedList dumped = DumpList(list, request);
            out.Put('\n');
            WriteListCaption(out, dumped);
            WriteListText(out, dumped);
        }
}

void WriteAllJson(COutBuffer& out, CPeListCtrl& list, const CPeTreeContent& tree,
                  const std::string& strFile, std::int32_t nLoad) {
    CJsonAllWriter writer(out, strFile, nLoad);
    // A non-zero nLoad skips the tree and lists; the writer still receives the file name and the
    // code, and Finish still runs.
    if (nLoad == 0) {
        writer.WriteTree(tree);
        writer.BeginViews();
        for (const CListRequest& request : ViewRequests(tree))
            writer.AddList(DumpList(list, request));
        writer.BeginDetails();
        for (const CListRequest& request : DetailRequests(tree))
            writer.AddList(DumpList(list, request));
    }
    writer.Finish();
}

void WriteAllText(std::ostream& out, CPeListCtrl& list, const CPeTreeContent& tree) {
    COutBuffer buffer(StreamSink(out));
    WriteAllText(buffer, list, tree);
}

void WriteAllJson(std::ostream& out, CPeListCtrl& list, const CPeTreeContent& tree,
                  const std::string& strFile, std::int32_t nLoad) {
    COutBuffer buffer(StreamSink(out));
    WriteAllJson(buffer, list, tree, strFile, nLoad);
}
