#include "SignedImages.h"

#include "TempFile.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace {
int Run(const std::string& strCommand) {
    return std::system(("(" + strCommand + ") >/dev/null 2>&1").c_str());
}

// The certificates of one test program, made on first use.
struct CTestCertificates {
    CTempDir dir;
    bool bMade = false;
    CTestCertificates() {
        const std::string d = "'" + dir.Path() + "'/";
        std::ofstream(dir.FilePath("ext"))
            << "extendedKeyUsage=codeSigning\nkeyUsage=digitalSignature\n";
        bMade =
            Run("openssl req -x509 -newkey rsa:2048 -nodes -keyout " + d + "ca.key -out " + d +
                "ca.crt -days 3650 -subj '/CN=Lumvex Test Root/O=Lumvex' -addext "
                "basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign") == 0 &&
            Run("openssl req -newkey rsa:2048 -nodes -keyout " + d + "leaf.key -out " + d +
                "leaf.csr -subj '/CN=Lumvex Test Signer/O=Lumvex'") == 0 &&
            Run("openssl x509 -req -in " + d + "leaf.csr -CA " + d + "ca.crt -CAkey " + d +
                "ca.key -CAcreateserial -out " + d + "leaf.crt -days 3650 -extfile " + d + "ext") ==
                0 &&
            Run("cat " + d + "leaf.crt " + d + "ca.crt > " + d + "chain.pem") == 0;
    }
    std::string Path(const char* pszName) const { return "'" + dir.FilePath(pszName) + "'"; }
};

const CTestCertificates& Certificates() {
    static const CTestCertificates certificates;
    return certificates;
}

std::uint32_t U32At(const ByteVector& file, std::size_t offset) {
    return offset + 4 <= file.size() ? GetU32(file, offset) : 0;
}
} // namespace

std::string CommandOutput(const std::string& strCommand) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(strCommand.c_str(), "r"), ::pclose);
    std::string strOutput;
    if (!pipe)
        return strOutput;
    std::array<char, 4096> buffer;
    std::size_t cb;
    while ((cb = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        strOutput.append(buffer.data(), cb);
    return strOutput;
}

bool SignImageFile(const std::string& strIn, const std::string& strOut, std::string& strError) {
    const CTestCertificates& certificates = Certificates();
    if (!certificates.bMade) {
        strError = "openssl could not make the test certificates";
        return false;
    }
    // osslsigncode writes a new file only.
    std::remove(strOut.c_str());
    if (Run("osslsigncode sign -certs " + certificates.Path("chain.pem") + " -key " +
            certificates.Path("leaf.key") + " -n " + kSignedProgramName + " -h sha256 -in '" +
            strIn + "' -out '" + strOut + "'") != 0) {
        strError = "osslsigncode could not sign " + strIn;
        return false;
    }
    return true;
}

bool OsslsigncodeVerifies(const std::string& strPath) {
    return Run("osslsigncode verify -CAfile " + Certificates().Path("ca.crt") + " -in '" + strPath +
               "'") == 0;
}

CSignedLayout SignedLayoutOf(const ByteVector& file) {
    CSignedLayout layout;
    const std::uint32_t dwNt = U32At(file, 0x3C);
    const std::uint32_t dwOptional = dwNt + 24;
    layout.dwCheckSum = dwOptional + 64;
    layout.dwDirectory = dwOptional + 96 + 4 * 8;
    layout.dwTable = U32At(file, layout.dwDirectory);
    layout.cbTable = U32At(file, layout.dwDirectory + 4);
    const std::uint32_t cbOptional = file.size() > dwNt + 22 ? GetU16(file, dwNt + 20) : 0;
    layout.dwFirstSectionData = U32At(file, dwOptional + cbOptional + 20);
    return layout;
}

namespace {
std::size_t Find(const ByteVector& haystack, const ByteVector& needle, std::size_t from) {
    if (from > haystack.size())
        return std::string::npos;
    auto it = std::search(haystack.begin() + static_cast<std::ptrdiff_t>(from), haystack.end(),
                          needle.begin(), needle.end());
    return it == haystack.end() ? std::string::npos
                                : static_cast<std::size_t>(it - haystack.begin());
}
} // namespace

bool ChangeSectionByte(ByteVector& file) {
    const std::size_t at = SignedLayoutOf(file).dwFirstSectionData + 1;
    if (at >= file.size())
        return false;
    file[at] ^= 0x5A;
    return true;
}

bool ChangeSignedAttribute(ByteVector& file) {
    const std::string strName = kSignedProgramName;
    ByteVector ascii(strName.begin(), strName.end()), utf16;
    for (char ch : strName) {
        utf16.push_back(0);
        utf16.push_back(static_cast<std::uint8_t>(ch));
    }
    std::size_t at = Find(file, ascii, 0);
    if (at == std::string::npos)
        at = Find(file, utf16, 0);
    if (at == std::string::npos)
        return false;
    file[at + 1] ^= 0x01;
    return true;
}

bool ForgeDigest(ByteVector& file) {
    const ByteVector oldDigest = OpensslAuthenticodeDigest(file);
    if (oldDigest.size() != 32 || !ChangeSectionByte(file))
        return false;
    const ByteVector newDigest = OpensslAuthenticodeDigest(file);
    const std::size_t at = Find(file, oldDigest, SignedLayoutOf(file).dwTable);
    if (at == std::string::npos || newDigest.size() != 32)
        return false;
    std::copy(newDigest.begin(), newDigest.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}

ByteVector OpensslAuthenticodeDigest(const ByteVector& file) {
    const CSignedLayout layout = SignedLayoutOf(file);
    ByteVector covered;
    auto append = [&](std::size_t from, std::size_t to) {
        covered.insert(covered.end(), file.begin() + static_cast<std::ptrdiff_t>(from),
                       file.begin() + static_cast<std::ptrdiff_t>(to));
    };
    append(0, layout.dwCheckSum);
    append(layout.dwCheckSum + 4, layout.dwDirectory);
    append(layout.dwDirectory + 8, layout.dwTable);
    append(std::size_t{layout.dwTable} + layout.cbTable, file.size());
    CTempFile coveredFile(covered);
    const std::string strDigest =
        CommandOutput("openssl dgst -sha256 -binary '" + coveredFile.Path() + "'");
    return ByteVector(strDigest.begin(), strDigest.end());
}
