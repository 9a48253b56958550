/*
 * Holds what happens when bytes no longer fit the buffer. With a sink, the buffer is emptied into
 * it and reused at its fixed size; without one, it grows and nothing leaves it. Whether a sink was
 * given at construction decides between the two in Flush, MakeRoom and AppendLarge. The object
 * owns its malloc block, and the bytes before m_cbUsed are the pending ones.
 */
#include "OutBuffer.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <utility>

namespace {
char* AllocateBytes(std::size_t cb) {
    auto* p = static_cast<char*>(std::malloc(cb));
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}
} // namespace

COutBuffer::COutBuffer(Sink sink)
    : m_sink(std::move(sink)), m_cbCapacity(kBufferBytes), m_pBuffer(AllocateBytes(m_cbCapacity)) {}

COutBuffer::COutBuffer() : m_cbCapacity(kHeldBufferBytes), m_pBuffer(AllocateBytes(m_cbCapacity)) {}

COutBuffer::~COutBuffer() {
    Flush();
}

void COutBuffer::AppendDecimal(long long llValue) {
    char szDigits[24];
    const auto result = std::to_chars(szDigits, szDigits + sizeof szDigits, llValue);
    Append(std::string_view(szDigits, static_cast<std::size_t>(result.ptr - szDigits)));
}

void COutBuffer::Flush() {
    // A held text has nowhere to go, so it stays counted and readable through Held.
    if (m_cbUsed == 0 || !m_sink)
        return;
    m_sink(std::string_view(m_pBuffer.get(), m_cbUsed));
    m_cbUsed = 0;
}

void COutBuffer::MakeRoom(std::size_t cb) {
    if (m_sink) {
        // The capacity stays fixed here, so Reserve compares again afterwards and answers null for
        // a larger request.
        Flush();
        return;
    }
    if (cb <= m_cbCapacity - m_cbUsed)
        return;
    // Doubling: a list of a million rows grows the buffer some twenty times.
    const std::size_t cbNew = std::max(m_cbCapacity * 2, m_cbUsed + cb);
    // With 64 KiB held and 200 KiB to add, doubling gives 128 KiB, so the exact 264 KiB is taken.
    // If realloc fails, the old block is still valid and still owned.
    auto* pNew = static_cast<char*>(std::realloc(m_pBuffer.get(), cbNew));
    if (pNew == nullptr)
        throw std::bad_alloc();
    (void)m_pBuffer.release(); // realloc has taken it
    m_pBuffer.reset(pNew);
    m_cbCapacity = cbNew;
}

void COutBuffer::AppendLarge(std::string_view text) {
    if (!m_sink) {
        MakeRoom(text.size());
        std::memcpy(m_pBuffer.get() + m_cbUsed, text.data(), text.size());
        m_cbUsed += text.size();
        return;
    }
    Flush();
    // A text larger than the buffer goes straight on.
    if (text.size() >= kBufferBytes) {
        m_sink(text);
        return;
    }
    // The buffer is empty after Flush and the text is shorter than it, so the copy starts at the
    // front and fits.
    std::memcpy(m_pBuffer.get(), text.data(), text.size());
    m_cbUsed = text.size();
}

COutBuffer::Sink FileSink(std::FILE* pFile) {
    return [pFile](std::string_view text) { std::fwrite(text.data(), 1, text.size(), pFile); };
}

COutBuffer::Sink StreamSink(std::ostream& out) {
    return [&out](std::string_view text) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    };
}
