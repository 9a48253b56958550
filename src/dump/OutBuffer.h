#pragma once
// What the dump writes goes through one large buffer to its sink (standard
// output, a stream): a cell costs a copy into the buffer, not a call through
// a stream per piece.

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

class COutBuffer {
public:
    // Takes every full buffer, and the rest at Flush.
    using Sink = std::function<void(std::string_view)>;
    explicit COutBuffer(Sink sink);
    ~COutBuffer(); // flushes
    COutBuffer(const COutBuffer&) = delete;
    COutBuffer& operator=(const COutBuffer&) = delete;

    void Append(std::string_view text) {
        if (text.size() > kBufferBytes - m_cbUsed) {
            AppendLarge(text);
            return;
        }
        std::memcpy(m_pBuffer.get() + m_cbUsed, text.data(), text.size());
        m_cbUsed += text.size();
    }
    void Put(char ch) {
        if (m_cbUsed == kBufferBytes)
            Flush();
        m_pBuffer[m_cbUsed++] = ch;
    }
    // Room for cb more bytes, flushing first when the buffer lacks it: the
    // caller writes at most cb bytes there and hands the end to Commit; what
    // it wrote without a Commit is dropped. Null when cb is more than the
    // buffer holds.
    char* Reserve(std::size_t cb) {
        if (cb > kBufferBytes - m_cbUsed)
            Flush();
        return cb > kBufferBytes ? nullptr : m_pBuffer.get() + m_cbUsed;
    }
    void Commit(const char* pEnd) { m_cbUsed = static_cast<std::size_t>(pEnd - m_pBuffer.get()); }
    // Decimal, as iostreams and printf's "%d" write it.
    void AppendDecimal(long long llValue);
    void Flush();

private:
    void AppendLarge(std::string_view text);

    static constexpr std::size_t kBufferBytes = 1 << 20;

    Sink m_sink;
    std::unique_ptr<char[]> m_pBuffer;
    std::size_t m_cbUsed = 0;
};

COutBuffer::Sink FileSink(std::FILE* pFile);
COutBuffer::Sink StreamSink(std::ostream& out);
