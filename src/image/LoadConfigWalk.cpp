/*
 * Reads the load configuration's fields and lists the two tables it points to. Fields other than
 * Size are read only where Size covers them. A table's address and count first become a span, the
 * span is planned against the buffer and the limits, and only then are entries read. The listing
 * loops dereference each read without a test, which holds only because they stop at the plan's
 * count. Both listings draw on one budget for entries past the file's bytes, so the Guard CF
 * listing plans the safe SEH table again to learn what is left.
 */
#include "image/LoadConfigWalk.h"

#include "image/VirtualAddress.h"
#include "image/WalkLimits.h"

#include <algorithm>

namespace {
using namespace pe;
using namespace pe::load_config;

// A table's RVA and count; none when either field lies beyond Size, or the
// address is no virtual address of the image.
struct CTableSpan {
    std::uint32_t dwRva;
    std::uint32_t dwCount;
};

// A PE32+ count of 8 bytes is taken up to 2^32 - 1: the limits cut far below.
std::optional<CTableSpan> TableSpan(const CPeImage& image, CField tableField, CField countField) {
    auto table = GetLoadConfigField64(image, tableField);
    auto count = GetLoadConfigField64(image, countField);
    if (!table || !count)
        return std::nullopt;
    auto rva = VaToRva(image, *table);
    if (!rva)
        return std::nullopt;
    return CTableSpan{*rva,
                      static_cast<std::uint32_t>(std::min<std::uint64_t>(*count, UINT32_MAX))};
}

struct CTableLimit {
    const char* pszName; // in WalkLimits.h
    std::uint32_t nLimit;
    const char* pszList; // for the trace line
};

// How far a table is listed: its count cut at the buffer's end, at its own
// limit and at what is left of the directory's budget for entries past the
// bytes the file fills.
struct CTablePlan {
    std::uint64_t qwListed = 0;
    std::uint64_t qwZeroPageListed = 0; // of them, past the file's bytes
    WalkCut cut;
};

// With a count of 1000, 800 entries fitting the buffer, 300 of them in the file, a limit of 500
// and a budget of 100, the limit first cuts the list to 500. The 200 entries past the file then
// exceed the budget, so 400 are listed and 100 charged to it. dwWidth must not be 0, as it divides
// below.
CTablePlan PlanTable(const CPeImage& image, const CTableSpan& span, std::uint32_t dwWidth,
                     const CTableLimit& limit, std::uint64_t qwZeroPageBudget) {
    CTablePlan plan;
    // A count cut by the buffer's end alone sets no cut; only the two limits are reported.
    const std::uint64_t qwInBuffer =
        std::min<std::uint64_t>(span.dwCount, image.Reader().ItemsThatFit(span.dwRva, dwWidth));
    const std::uint64_t qwFileEnd = image.FileBytesEnd(span.dwRva);
    // An entry that straddles the end of the file's bytes counts as past them: 10 bytes of width 4
    // hold 2 entries.
    const std::uint64_t qwInFile = std::min<std::uint64_t>(
        qwInBuffer, qwFileEnd > span.dwRva ? (qwFileEnd - span.dwRva) / dwWidth : 0);
    plan.qwListed = qwInBuffer;
    if (qwInBuffer > limit.nLimit) {
        plan.qwListed = limit.nLimit;
        plan.cut = CWalkCut{limit.pszName, limit.nLimit, span.dwCount};
    }
    const std::uint64_t qwHeld = std::min(plan.qwListed, qwInFile);
    if (plan.qwListed - qwHeld > qwZeroPageBudget) {
        plan.qwListed = qwHeld + qwZeroPageBudget;
        // Replaces a cut set by the table's own limit, so the one reported is the tighter.
        plan.cut = CWalkCut{"kMaxLoadConfigZeroPageEntries",
                            static_cast<std::uint32_t>(plan.qwListed), span.dwCount};
    }
    plan.qwZeroPageListed = plan.qwListed - qwHeld;
    return plan;
}

constexpr CTableLimit kSafeSehLimit{"kMaxSafeSehHandlers", walk_limits::kMaxSafeSehHandlers,
                                    "safe SEH handlers"};
constexpr CTableLimit kGuardCfLimit{"kMaxGuardCfFunctions", walk_limits::kMaxGuardCfFunctions,
                                    "Guard CF functions"};

// Fills span only on success. Both listings plan through here, so the share charged to the Guard
// CF budget is the one the safe SEH listing really uses.
std::optional<CTablePlan> PlanSafeSehTable(const CPeImage& image, CTableSpan& span) {
    if (IsPe32Plus(image.Reader()))
        return std::nullopt;
    auto found = TableSpan(image, kSEHandlerTable, kSEHandlerCount);
    if (!found)
        return std::nullopt;
    span = *found;
    return PlanTable(image, span, kSafeSehEntrySize, kSafeSehLimit,
                     walk_limits::kMaxLoadConfigZeroPageEntries);
}

// The plan's count, with the cut traced and handed out.
std::uint64_t Listed(const CTablePlan& plan, const char* pszList, WalkCut* pCut) {
    if (plan.cut)
        TraceWalkCut(pszList, *plan.cut);
    if (pCut != nullptr)
        *pCut = plan.cut;
    return plan.qwListed;
}
} // namespace

ImagePos GetLoadConfigDirectory(const CPeImage& image) {
    // The size in the directory entry is not consulted; the structure's own Size bounds the reads.
    return image.IsLoaded() ? GetDataDirectory(image.Reader(), data_directory::kLoadConfig)
                            : std::nullopt;
}

std::optional<std::uint32_t> GetLoadConfigSize(const CPeImage& image) {
    ImagePos directory = GetLoadConfigDirectory(image);
    return directory ? image.Reader().Field(*directory, kSize) : std::nullopt;
}

std::optional<std::uint32_t> GetLoadConfigField(const CPeImage& image, CField field) {
    auto size = GetLoadConfigSize(image);
    // A field that ends exactly at Size is still read. A size is found only with a directory, so
    // the dereference below has a value.
    if (!size || FieldEnd(field) > *size)
        return std::nullopt;
    return image.Reader().Field(*GetLoadConfigDirectory(image), field);
}

std::optional<std::uint64_t> GetLoadConfigField64(const CPeImage& image, CField field) {
    auto size = GetLoadConfigSize(image);
    if (!size || FieldEnd(field) > *size)
        return std::nullopt;
    return image.Reader().Field64(*GetLoadConfigDirectory(image), field);
}

std::optional<std::uint32_t> GetLoadConfigGuardFlags(const CPeImage& image) {
    return GetLoadConfigField(image, IsPe32Plus(image.Reader()) ? load_config64::kGuardFlags
                                                                : kGuardFlags);
}

// On -1 the handlers are empty and dwTable keeps its old value; a table with a count of 0 gives 0
// and sets dwTable.
std::int32_t GetSafeSehHandlers(const CPeImage& image, std::vector<std::uint32_t>& handlers,
                                std::uint32_t& dwTable, WalkCut* pCut) {
    handlers.clear();
    if (pCut != nullptr)
        pCut->reset();
    CTableSpan span{};
    auto plan = PlanSafeSehTable(image, span);
    if (!plan)
        return -1;
    dwTable = span.dwRva;
    const std::uint64_t n = Listed(*plan, kSafeSehLimit.pszList, pCut);
    // n is at most the walk's limit, so it fits any size_t.
    handlers.reserve(static_cast<std::size_t>(n));
    // The offset is computed in 64 bits so that it cannot wrap, and the plan holds only entries
    // that fit the buffer, so U32 has a value for each.
    for (std::uint64_t i = 0; i < n; ++i)
        handlers.push_back(*image.Reader().U32(span.dwRva + std::uint64_t{kSafeSehEntrySize} * i));
    return static_cast<std::int32_t>(n);
}

std::uint32_t GuardCfEntrySize(std::uint32_t dwGuardFlags) {
    // The stride is the number of extra bytes behind the RVA: GuardFlags of 0x10000000 give a
    // stride of 1 and entries of 5 bytes, flags of 0 give 4.
    return FieldEnd(kGuardEntryRva) +
           ((dwGuardFlags & kGuardTableStrideMask) >> kGuardTableStrideShift);
}

std::int32_t GetGuardCfFunctions(const CPeImage& image, std::vector<CGuardFunction>& functions,
                                 WalkCut* pCut) {
    functions.clear();
    if (pCut != nullptr)
        pCut->reset();
    const bool bPe32Plus = IsPe32Plus(image.Reader());
    auto span = bPe32Plus ? TableSpan(image, load_config64::kGuardCFFunctionTable,
                                      load_config64::kGuardCFFunctionCount)
                          : TableSpan(image, kGuardCFFunctionTable, kGuardCFFunctionCount);
    if (!span)
        return -1;
    // A structure too short for GuardFlags counts as flags of 0, so its entries are bare RVAs.
    const std::uint32_t dwEntrySize = GuardCfEntrySize(GetLoadConfigGuardFlags(image).value_or(0));
    // Both tables share the budget for entries past the file's bytes; the
    // safe SEH table, shown first, takes its part first.
    CTableSpan safeSehSpan{};
    const auto safeSeh = PlanSafeSehTable(image, safeSehSpan);
    // Cannot wrap below zero, since the safe SEH plan was given this same budget and never charges
    // more.
    const std::uint64_t qwBudget =
        walk_limits::kMaxLoadConfigZeroPageEntries - (safeSeh ? safeSeh->qwZeroPageListed : 0);
    const std::uint64_t n = Listed(PlanTable(image, *span, dwEntrySize, kGuardCfLimit, qwBudget),
                                   kGuardCfLimit.pszList, pCut);
    functions.reserve(static_cast<std::size_t>(n));
    for (std::uint64_t i = 0; i < n; ++i) {
        const std::uint64_t qwPos = std::uint64_t{span->dwRva} + dwEntrySize * i;
        // Without a stride the byte behind the RVA belongs to the next entry, or lies past the
        // table, so it is not read.
        const std::uint32_t dwFlags = dwEntrySize > FieldEnd(kGuardEntryRva)
                                          ? *image.Reader().Field(qwPos, kGuardEntryFlags)
                                          : 0;
        functions.push_back({static_cast<std::uint32_t>(qwPos),
                             *image.Reader().Field(qwPos, kGuardEntryRva),
                             static_cast<std::uint8_t>(dwFlags)});
    }
    return static_cast<std::int32_t>(n);
}
