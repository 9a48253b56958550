#pragma once
// Message digests of byte streams: the file hashes, the imphash and the
// Authenticode digest. POSIX: OpenSSL's EVP; Windows: BCrypt. Nothing of our
// own computes a hash.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class DigestKind { Md5, Sha1, Sha256, Sha384, Sha512 };

class CDigest {
public:
    explicit CDigest(DigestKind eKind);
    ~CDigest();
    CDigest(const CDigest&) = delete;
    CDigest& operator=(const CDigest&) = delete;

    // False when the system has no such algorithm; Update and Finish then do nothing.
    bool IsReady() const { return m_pState != nullptr; }
    void Update(const std::uint8_t* pData, std::size_t cb);
    void Update(std::string_view text) {
        Update(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
    // The digest; empty when not ready. The object takes no more input after it.
    std::vector<std::uint8_t> Finish();

private:
    struct CState;
    std::unique_ptr<CState> m_pState;
};

// "d41d8cd9…": lower-case hexadecimal, two digits a byte.
std::string LowerHexText(const std::vector<std::uint8_t>& bytes);
std::string DigestHexOf(DigestKind eKind, std::string_view text);
// The algorithm an OID in dotted form names ("2.16.840.1.101.3.4.2.1"), none
// for one we do not compute.
std::optional<DigestKind> DigestKindOfOid(std::string_view strOid);
// "SHA-256", …
const char* DigestName(DigestKind eKind);
