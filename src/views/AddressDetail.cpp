/*
 * Builds the notes beside address fields: a virtual address goes through VaToRva, an RVA gets its
 * section's name, and VirtualAddressDetail answers unreadable and zero fields itself before it
 * converts the rest.
 */
#include "views/AddressDetail.h"

#include "image/VirtualAddress.h"

std::string VirtualAddressText(const CPeImage& image, std::uint64_t qwVa) {
    auto rva = VaToRva(image, qwVa);
    return "虚拟地址，RVA : " + (rva ? FormatHex(*rva, 4) : std::string(kUnreadableCell));
}

std::string RvaText(const CPeImage& image, std::uint32_t dwRva) {
    return "RVA，所在节 : " + image.GetSectionNameOfRva(dwRva);
}

std::string VirtualAddressDetail(const CFieldContext& context) {
    // value64 holds all of an 8-byte PE32+ address.
    if (!context.value64)
        return kUnreadableCell;
    if (*context.value64 == 0)
        return kNoAddressDetail;
    return VirtualAddressText(context.image, *context.value64);
}
