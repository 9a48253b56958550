#include "cmn/platform/Digest.h"

#include <windows.h>

#include <bcrypt.h>

struct CDigest::CState {
    BCRYPT_ALG_HANDLE hAlgorithm = nullptr;
    BCRYPT_HASH_HANDLE hHash = nullptr;
    ~CState() {
        if (hHash != nullptr)
            BCryptDestroyHash(hHash);
        if (hAlgorithm != nullptr)
            BCryptCloseAlgorithmProvider(hAlgorithm, 0);
    }
};

namespace {
const wchar_t* AlgorithmId(DigestKind eKind) {
    switch (eKind) {
    case DigestKind::Md5:
        return BCRYPT_MD5_ALGORITHM;
    case DigestKind::Sha1:
        return BCRYPT_SHA1_ALGORITHM;
    case DigestKind::Sha256:
        return BCRYPT_SHA256_ALGORITHM;
    case DigestKind::Sha384:
        return BCRYPT_SHA384_ALGORITHM;
    case DigestKind::Sha512:
        return BCRYPT_SHA512_ALGORITHM;
    }
    return nullptr;
}

bool Succeeded(NTSTATUS status) {
    return status >= 0;
}

// BCryptHashData takes a ULONG at a time.
constexpr std::size_t kMaxUpdateBytes = 0x40000000;
} // namespace

CDigest::CDigest(DigestKind eKind) {
    auto pState = std::make_unique<CState>();
    const wchar_t* pszId = AlgorithmId(eKind);
    if (pszId == nullptr ||
        !Succeeded(BCryptOpenAlgorithmProvider(&pState->hAlgorithm, pszId, nullptr, 0)) ||
        !Succeeded(BCryptCreateHash(pState->hAlgorithm, &pState->hHash, nullptr, 0, nullptr, 0, 0)))
        return;
    m_pState = std::move(pState);
}

CDigest::~CDigest() = default;

void CDigest::Update(const std::uint8_t* pData, std::size_t cb) {
    while (m_pState && cb > 0) {
        const std::size_t cbStep = cb < kMaxUpdateBytes ? cb : kMaxUpdateBytes;
        if (!Succeeded(BCryptHashData(m_pState->hHash, const_cast<PUCHAR>(pData),
                                      static_cast<ULONG>(cbStep), 0)))
            m_pState.reset();
        pData += cbStep;
        cb -= cbStep;
    }
}

std::vector<std::uint8_t> CDigest::Finish() {
    if (!m_pState)
        return {};
    DWORD cbDigest = 0;
    ULONG cbResult = 0;
    std::vector<std::uint8_t> digest;
    if (Succeeded(BCryptGetProperty(m_pState->hAlgorithm, BCRYPT_HASH_LENGTH,
                                    reinterpret_cast<PUCHAR>(&cbDigest), sizeof cbDigest, &cbResult,
                                    0))) {
        digest.resize(cbDigest);
        if (!Succeeded(BCryptFinishHash(m_pState->hHash, digest.data(), cbDigest, 0)))
            digest.clear();
    }
    m_pState.reset();
    return digest;
}
