// What an open process handle does alike on every platform: it closes on its
// own and moves without a second owner. Opening, reading and closing differ.

#include "cmn/platform/ProcessHandle.h"

#include <utility>

CProcessHandle::~CProcessHandle() {
    Close();
}

CProcessHandle::CProcessHandle(CProcessHandle&& other) noexcept
    : m_dwProcessId(std::exchange(other.m_dwProcessId, 0)),
      m_nHandle(std::exchange(other.m_nHandle, kNoHandle)) {}

CProcessHandle& CProcessHandle::operator=(CProcessHandle&& other) noexcept {
    if (this != &other) {
        Close();
        m_dwProcessId = std::exchange(other.m_dwProcessId, 0);
        m_nHandle = std::exchange(other.m_nHandle, kNoHandle);
    }
    return *this;
}
