#include "BoundImportBuilder.h"

#include "DirectoryLayout.h"

using namespace pe_layout;

CBoundImportDirectory BuildBoundImportDirectory(const std::vector<CBoundModule>& modules,
                                                bool bTerminator) {
    CBoundImportDirectory directory;
    std::vector<const CBoundModule*> entries;
    for (const CBoundModule& module : modules) {
        // Pointers into the caller's vector, which stays unchanged while they are used.
        entries.push_back(&module);
        for (const CBoundModule& forwarder : module.m_forwarders)
            entries.push_back(&forwarder);
    }
    // The table's size must be known first, since names start right behind it: three 8-byte
    // entries and a terminator put the first name at offset 32.
    const auto dwEntries =
        static_cast<std::uint32_t>((entries.size() + (bTerminator ? 1 : 0)) * bound_import::kSize);
    std::uint32_t dwName = dwEntries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto dwAt = static_cast<std::uint32_t>(i * bound_import::kSize);
        directory.m_entryOffsets.push_back(dwAt);
        directory.m_nameOffsets.push_back(static_cast<std::uint16_t>(dwName));
        PutU32(directory.m_bytes, dwAt + bound_import::kTimeDateStamp,
               entries[i]->m_dwTimeDateStamp);
        PutU16(directory.m_bytes, dwAt + bound_import::kOffsetModuleName,
               static_cast<std::uint16_t>(dwName));
        const auto wRefs = static_cast<std::uint16_t>(entries[i]->m_forwarders.size());
        PutU16(directory.m_bytes, dwAt + bound_import::kNumberOfForwarderRefs,
               entries[i]->m_wForwarderCount.value_or(wRefs));
        PutText(directory.m_bytes, dwName, entries[i]->m_strName);
        // The next name starts where the buffer now ends.
        dwName = static_cast<std::uint32_t>(directory.m_bytes.size());
    }
    // Without modules the loop wrote nothing, so this alone supplies the zeroed terminator, if one
    // is wanted.
    directory.m_bytes.resize(std::max<std::size_t>(directory.m_bytes.size(), dwEntries), 0);
    directory.m_dwSize = static_cast<std::uint32_t>(directory.m_bytes.size());
    return directory;
}
