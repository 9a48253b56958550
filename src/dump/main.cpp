// lumvex-dump: prints what the viewer shows, without a window.
// For now a short summary: load result, sections, imported DLLs.

#include "image/PeImage.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: lumvex-dump FILE\n");
        return 1;
    }
    CPeImage image;
    std::int32_t nResult = image.LoadFile(argv[1]);
    std::printf("load: %d\n", nResult);
    if (nResult != 0)
        return 2;
    std::vector<std::string> names;
    image.GetSectionNames(names);
    for (const std::string& strName : names)
        std::printf("section: %s\n", strName.c_str());
    ImportDllNameList dlls;
    image.GetImportDllNames(dlls);
    for (std::uint32_t name : dlls) {
        auto text = image.Reader().Text(name, 256);
        std::printf("import: %s\n", text ? std::string(*text).c_str() : "-");
    }
    return 0;
}
