#include "OutBuffer.h"

#include <charconv>
#include <utility>

namespace {
constexpr std::size_t kBufferBytes = 1 << 20;
} // namespace

COutBuffer::COutBuffer(Sink sink) : m_sink(std::move(sink)) {
    m_strBuffer.reserve(kBufferBytes);
}

COutBuffer::~COutBuffer() {
    Flush();
}

void COutBuffer::AppendDecimal(long long llValue) {
    char szDigits[24];
    const auto result = std::to_chars(szDigits, szDigits + sizeof szDigits, llValue);
    Append(std::string_view(szDigits, static_cast<std::size_t>(result.ptr - szDigits)));
}

void COutBuffer::Flush() {
    if (m_strBuffer.empty())
        return;
    m_sink(m_strBuffer);
    m_strBuffer.clear();
}

void COutBuffer::AppendLarge(std::string_view text) {
    Flush();
    // A text larger than the buffer goes straight on.
    if (text.size() >= m_strBuffer.capacity())
        m_sink(text);
    else
        m_strBuffer.append(text);
}

COutBuffer::Sink FileSink(std::FILE* pFile) {
    return [pFile](std::string_view text) { std::fwrite(text.data(), 1, text.size(), pFile); };
}

COutBuffer::Sink StreamSink(std::ostream& out) {
    return [&out](std::string_view text) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    };
}
