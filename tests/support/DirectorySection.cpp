/*
 * Moves a directory's bytes into a new section and sets the data directory entry to the section's
 * start, with a size the caller chooses separately.
 */
#include "DirectorySection.h"

std::size_t AddDirectorySection(CPeBuilder& builder, int nDirectory, std::uint32_t dwRva,
                                ByteVector bytes, std::uint32_t dwDirectorySize,
                                std::string strName) {
    const std::size_t nSection = builder.AddSection(
        {.m_strName = std::move(strName), .m_dwVirtualAddress = dwRva, .m_data = std::move(bytes)});
    builder.SetDataDirectory(nDirectory, dwRva, dwDirectorySize);
    return nSection;
}
