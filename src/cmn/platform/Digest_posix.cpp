#include "cmn/platform/Digest.h"

#include <openssl/evp.h>

struct CDigest::CState {
    EVP_MD_CTX* pContext = nullptr;
    ~CState() { EVP_MD_CTX_free(pContext); }
};

namespace {
const EVP_MD* Algorithm(DigestKind eKind) {
    switch (eKind) {
    case DigestKind::Md5:
        return EVP_md5();
    case DigestKind::Sha1:
        return EVP_sha1();
    case DigestKind::Sha256:
        return EVP_sha256();
    case DigestKind::Sha384:
        return EVP_sha384();
    case DigestKind::Sha512:
        return EVP_sha512();
    }
    return nullptr;
}
} // namespace

CDigest::CDigest(DigestKind eKind) {
    auto pState = std::make_unique<CState>();
    pState->pContext = EVP_MD_CTX_new();
    const EVP_MD* pAlgorithm = Algorithm(eKind);
    if (pState->pContext != nullptr && pAlgorithm != nullptr &&
        EVP_DigestInit_ex(pState->pContext, pAlgorithm, nullptr) == 1)
        m_pState = std::move(pState);
}

CDigest::~CDigest() = default;

void CDigest::Update(const std::uint8_t* pData, std::size_t cb) {
    if (m_pState && cb > 0 && EVP_DigestUpdate(m_pState->pContext, pData, cb) != 1)
        m_pState.reset();
}

std::vector<std::uint8_t> CDigest::Finish() {
    if (!m_pState)
        return {};
    std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned int cbDigest = 0;
    const bool bDone = EVP_DigestFinal_ex(m_pState->pContext, digest.data(), &cbDigest) == 1;
    m_pState.reset();
    if (!bDone)
        return {};
    digest.resize(cbDigest);
    return digest;
}
