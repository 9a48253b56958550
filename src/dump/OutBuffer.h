#pragma once
// What the dump writes goes through one large buffer to its sink (standard
// output, a stream): a cell costs a copy into the buffer, not a call through
// a stream per piece. A buffer without a sink keeps all it is given, growing,
// until it is cleared: one list's text held until what precedes it is known.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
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
    // Without a sink: the buffer grows to hold everything until Clear.
    COutBuffer();
    ~COutBuffer(); // flushes
    COutBuffer(const COutBuffer&) = delete;
    COutBuffer& operator=(const COutBuffer&) = delete;

    void Append(std::string_view text) {
        if (text.size() > m_cbCapacity - m_cbUsed) {
            AppendLarge(text);
            return;
        }
        std::memcpy(m_pBuffer.get() + m_cbUsed, text.data(), text.size());
        m_cbUsed += text.size();
    }
    void Put(char ch) {
        if (m_cbUsed == m_cbCapacity)
            MakeRoom(1);
        m_pBuffer[m_cbUsed++] = ch;
    }
    // Room for cb more bytes, flushing first (or growing, without a sink)
    // when the buffer lacks it: the caller writes at most cb bytes there and
    // hands the end to Commit; what it wrote without a Commit is dropped.
    // Null when cb is more than a buffer with a sink holds.
    char* Reserve(std::size_t cb) {
        if (cb > m_cbCapacity - m_cbUsed)
            MakeRoom(cb);
        return cb > m_cbCapacity - m_cbUsed ? nullptr : m_pBuffer.get() + m_cbUsed;
    }
    void Commit(const char* pEnd) { m_cbUsed = static_cast<std::size_t>(pEnd - m_pBuffer.get()); }
    // Decimal, as iostreams and printf's "%d" write it.
    void AppendDecimal(long long llValue);
    void Flush();

    // What a buffer without a sink holds, and forgetting it (the memory is kept).
    std::string_view Held() const { return {m_pBuffer.get(), m_cbUsed}; }
    void Clear() { m_cbUsed = 0; }

private:
    void AppendLarge(std::string_view text);
    // Flushes, or without a sink grows to hold cb more bytes.
    void MakeRoom(std::size_t cb);

    // A write per 256 KiB costs little beside the copies into the buffer, and
    // the buffer stays in the cache.
    static constexpr std::size_t kBufferBytes = 256 << 10;
    static constexpr std::size_t kHeldBufferBytes = 64 << 10;

    struct CFree {
        void operator()(char* p) const { std::free(p); }
    };

    Sink m_sink;
    std::size_t m_cbCapacity;
    // From malloc, so that growing can move a large block's pages instead of
    // copying them into a second block (realloc's mremap): a held list of
    // megabytes then never needs twice its size at once.
    std::unique_ptr<char[], CFree> m_pBuffer;
    std::size_t m_cbUsed = 0;
};

COutBuffer::Sink FileSink(std::FILE* pFile);
COutBuffer::Sink StreamSink(std::ostream& out);
