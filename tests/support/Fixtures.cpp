/*
 * Holds the expected header, section, import, export and relocation values of four fixture
 * binaries as hand-written tables. Each fixture has one function that starts from the shared
 * values of BuildFacts and adds its own. AllFixtureFacts collects the results once, and
 * FixtureFacts searches that list by file name. The rows are filled by position, so their values
 * must follow the member order of the structs in the header.
 */
#include "Fixtures.h"

#include <stdexcept>

std::string FixturePath(const char* pszName) {
    // Only joins the two parts; whether the file exists shows when it is opened.
    return std::string(LUMVEX_FIXTURE_DIR) + "/" + pszName;
}

namespace {
constexpr std::uint32_t kTimeStamp = 0x6553F100; // SOURCE_DATE_EPOCH 1700000000 in build.sh
constexpr std::uint32_t kCode = 0x60000020;      // code, execute, read
constexpr std::uint32_t kReadOnlyData = 0x40000040;
constexpr std::uint32_t kReadWriteData = 0xC0000040;
constexpr std::uint32_t kUninitializedData = 0xC0000080;
constexpr std::uint32_t kRelocationData = 0x42000040; // discardable

// The thunk of an import by name is the RVA of its hint/name record.
CFixtureImport ByName(const char* pszName, std::uint16_t wHint, std::uint32_t dwHintNameRva) {
    return {pszName, wHint, 0, dwHintNameRva};
}
// The high bit marks a 32-bit thunk as an ordinal, so ordinal 8 gives 0x80000008.
CFixtureImport ByOrdinal(std::uint32_t dwOrdinal) {
    return {"", 0, dwOrdinal, 0x80000000u | dwOrdinal};
}

// What build.sh's one toolchain and flags write alike into every fixture.
CFixtureFacts BuildFacts(const char* pszFile) {
    // The empty braces zero the members without defaults, so what a fixture lacks can be left
    // unset: ordinal.exe sets no exports and norelocs.exe no relocation blocks.
    CFixtureFacts facts{};
    facts.m_strFile = pszFile;
    facts.m_dwLfanew = 0x80;
    facts.m_wMachine = 0x014C; // i386
    facts.m_dwTimeDateStamp = kTimeStamp;
    facts.m_dwSectionAlignment = 0x1000;
    facts.m_dwFileAlignment = 0x200;
    facts.m_wSubsystem = 3; // console
    return facts;
}

CFixtureFacts HelloFacts() {
    CFixtureFacts facts = BuildFacts("hello.exe");
    facts.m_cbFile = 3072;
    facts.m_wCharacteristics = 0x030E;
    facts.m_dwImageBase = 0x00400000;
    facts.m_dwEntryPoint = 0x1000;
    // The last section's end rounded up to the section alignment: 0x4000 + 0x2C gives 0x5000.
    facts.m_dwSizeOfImage = 0x5000;
    facts.m_dwSizeOfHeaders = 0x400;
    facts.m_dwCheckSum = 0x10D3;
    facts.m_wDllCharacteristics = 0x0140;
    facts.m_exportDirectory = {0, 0};
    facts.m_importDirectory = {0x3000, 0x100};
    facts.m_relocationDirectory = {0x4000, 0x2C};
    facts.m_sections = {
        {".text", 0x1000, 0xD0, 0x200, 0x400, kCode},
        {".rdata", 0x2000, 0x24, 0x200, 0x600, kReadOnlyData},
        {".idata", 0x3000, 0x100, 0x200, 0x800, kReadWriteData},
        {".reloc", 0x4000, 0x2C, 0x200, 0xA00, kRelocationData},
    };
    // The numbers after a DLL's name are its descriptor, lookup table, name and address table.
    // They interlock: three 0x14-byte descriptors from 0x3000 end at 0x303C, and four thunks with
    // a closing zero take 0x14 more, up to msvcrt.dll's table at 0x3050.
    facts.m_imports = {
        {"KERNEL32.dll",
         0x3000,
         0x303C,
         0x30DC,
         0x305C,
         {ByName("ExitProcess", 355, 0x307C), ByName("GetStdHandle", 732, 0x308A),
          ByName("GetTickCount", 786, 0x309A), ByName("WriteFile", 1542, 0x30AA)}},
        {"msvcrt.dll",
         0x3014,
         0x3050,
         0x30F4,
         0x3070,
         {ByName("printf", 1043, 0x30B6), ByName("strlen", 1084, 0x30C0)}},
    };
    // An entry such as 0x300F is type 3 at offset 0x00F, here RVA 0x100F. The first block has 11
    // fixups and a zero entry that pads it to a multiple of 4: 8 + 12 * 2 = 0x20. Both block sizes
    // add up to the directory's 0x2C.
    facts.m_relocationBlocks = {
        {0x1000,
         0x20,
         {0x300F, 0x301B, 0x3032, 0x304D, 0x3059, 0x3076, 0x3084, 0x308B, 0x30A1, 0x30B2, 0x30BA,
          0x0000}},
        {0x2000, 0x0C, {0x301C, 0x3020}},
    };
    return facts;
}

CFixtureFacts ExportsFacts() {
    CFixtureFacts facts = BuildFacts("exports.dll");
    facts.m_cbFile = 3584;
    facts.m_wCharacteristics = 0x230E;
    facts.m_dwImageBase = 0x6C100000;
    facts.m_dwEntryPoint = 0x10B0;
    facts.m_dwSizeOfImage = 0x7000;
    facts.m_dwSizeOfHeaders = 0x400;
    facts.m_dwCheckSum = 0x62E4;
    facts.m_wDllCharacteristics = 0x0140;
    facts.m_exportDirectory = {0x4000, 0xD9};
    facts.m_importDirectory = {0x5000, 0x5C};
    facts.m_relocationDirectory = {0x6000, 0x20};
    // The .bss section takes memory but no file data, so its raw size and pointer are 0 and .edata
    // follows .rdata directly in the file.
    facts.m_sections = {
        {".text", 0x1000, 0xD0, 0x200, 0x400, kCode},
        {".rdata", 0x2000, 0x14, 0x200, 0x600, kReadOnlyData},
        {".bss", 0x3000, 0x4, 0, 0, kUninitializedData},
        {".edata", 0x4000, 0xD9, 0x200, 0x800, kReadOnlyData},
        {".idata", 0x5000, 0x5C, 0x200, 0xA00, kReadWriteData},
        {".reloc", 0x6000, 0x20, 0x200, 0xC00, kRelocationData},
    };
    facts.m_imports = {
        {"KERNEL32.dll", 0x5000, 0x5028, 0x504C, 0x5030, {ByName("GetTickCount", 786, 0x5038)}},
    };
    CFixtureExports& exports = facts.m_exports;
    exports.m_bPresent = true;
    exports.m_strModuleName = "exports.dll";
    exports.m_dwModuleNameRva = 0x4066;
    exports.m_dwTimeDateStamp = kTimeStamp;
    exports.m_dwBase = 1;
    // The arrays lie back to back behind the 40-byte directory: eight function RVAs reach from
    // 0x4028 to 0x4048, five name RVAs to 0x405C, and five 2-byte indexes to the module name at
    // 0x4066.
    exports.m_dwAddressOfFunctions = 0x4028;
    exports.m_dwAddressOfNames = 0x4048;
    exports.m_dwAddressOfNameOrdinals = 0x405C;
    // Ordinal 6 is unused; 5 forwards to KERNEL32.GetTickCount; 7 and 8 have no name.
    exports.m_functionRvas = {0x1020, 0x1030, 0x1040, 0x1060, 0x4085, 0, 0x1070, 0x1080};
    // Sorted by name, so the indexes are out of order. Index 4 plus the base 1 makes ForwardedTick
    // ordinal 5.
    exports.m_names = {
        {"Add", 0x4072, 0},         {"ApplyOperation", 0x4076, 2}, {"ForwardedTick", 0x409B, 4},
        {"GetGreeting", 0x40A9, 3}, {"Multiply", 0x40B5, 1},
    };
    // Function 4 has RVA 0x4085, inside the export directory's range of 0x4000 to 0x40D9, so it
    // points at a text and not at code.
    exports.m_forwarderIndexes = {4};
    facts.m_relocationBlocks = {
        {0x1000, 0x14, {0x3052, 0x3061, 0x3085, 0x308E, 0x3094, 0x0000}},
        {0x2000, 0x0C, {0x300C, 0x3010}},
    };
    return facts;
}

CFixtureFacts OrdinalFacts() {
    CFixtureFacts facts = BuildFacts("ordinal.exe");
    facts.m_cbFile = 2560;
    facts.m_wCharacteristics = 0x030E;
    facts.m_dwImageBase = 0x00400000;
    facts.m_dwEntryPoint = 0x1000;
    facts.m_dwSizeOfImage = 0x4000;
    facts.m_dwSizeOfHeaders = 0x400;
    facts.m_dwCheckSum = 0x9A19;
    facts.m_wDllCharacteristics = 0x0140;
    facts.m_exportDirectory = {0, 0};
    facts.m_importDirectory = {0x2000, 0xAC};
    facts.m_relocationDirectory = {0x3000, 0x10};
    facts.m_sections = {
        {".text", 0x1000, 0x58, 0x200, 0x400, kCode},
        {".idata", 0x2000, 0xAC, 0x200, 0x600, kReadWriteData},
        {".reloc", 0x3000, 0x10, 0x200, 0x800, kRelocationData},
    };
    // Ordinals 8 and 7 are the two exports without a name in ExportsFacts, listed in thunk order
    // and not by number. If exports.dll changes its ordinals, both tables must change.
    facts.m_imports = {
        {"exports.dll",
         0x2000,
         0x203C,
         0x208C,
         0x2054,
         {ByName("Add", 1, 0x206C), ByOrdinal(8), ByOrdinal(7)}},
        {"KERNEL32.dll", 0x2014, 0x204C, 0x209C, 0x2064, {ByName("ExitProcess", 355, 0x2072)}},
    };
    // Four entries already end on a multiple of 4, 8 + 4 * 2 = 0x10, so there is no padding entry.
    facts.m_relocationBlocks = {
        {0x1000, 0x10, {0x3021, 0x3032, 0x303A, 0x3042}},
    };
    return facts;
}

CFixtureFacts NoRelocsFacts() {
    CFixtureFacts facts = BuildFacts("norelocs.exe");
    facts.m_cbFile = 2048;
    // Differs from the 0x030E of the other executables in the lowest bit, which says that
    // relocations were stripped.
    facts.m_wCharacteristics = 0x030F;
    facts.m_dwImageBase = 0x00400000;
    facts.m_dwEntryPoint = 0x1000;
    facts.m_dwSizeOfImage = 0x4000;
    // The headers take one file alignment unit here, not two as in the other fixtures, so .text
    // starts at 0x200 in the file.
    facts.m_dwSizeOfHeaders = 0x200;
    facts.m_dwCheckSum = 0x7CC4;
    facts.m_wDllCharacteristics = 0x0100;
    facts.m_exportDirectory = {0, 0};
    facts.m_importDirectory = {0x3000, 0xAC};
    facts.m_relocationDirectory = {0, 0};
    facts.m_sections = {
        {".text", 0x1000, 0x70, 0x200, 0x200, kCode},
        {".rdata", 0x2000, 0x0C, 0x200, 0x400, kReadOnlyData},
        {".idata", 0x3000, 0xAC, 0x200, 0x600, kReadWriteData},
    };
    facts.m_imports = {
        {"KERNEL32.dll",
         0x3000,
         0x3028,
         0x309C,
         0x303C,
         {ByName("ExitProcess", 355, 0x3050), ByName("GetLastError", 617, 0x305E),
          ByName("GetStdHandle", 732, 0x306E), ByName("WriteFile", 1542, 0x307E)}},
    };
    return facts;
}
} // namespace

const std::vector<CFixtureFacts>& AllFixtureFacts() {
    // Built on the first call and kept until the program ends, so references into the list stay
    // valid.
    static const std::vector<CFixtureFacts> s_facts = {HelloFacts(), ExportsFacts(), OrdinalFacts(),
                                                       NoRelocsFacts()};
    return s_facts;
}

const CFixtureFacts& FixtureFacts(const std::string& strFile) {
    // Iterates by reference, since the returned reference must point into the static list and not
    // at a copy. The name must match exactly, case included.
    for (const CFixtureFacts& facts : AllFixtureFacts())
        if (facts.m_strFile == strFile)
            return facts;
    throw std::out_of_range("no fixture named " + strFile);
}
