#pragma once
// What the dump writes goes through one large buffer to its sink (standard
// output, a stream): a cell costs a copy into the buffer, not a call through
// a stream per piece.

#include <cstddef>
#include <cstdio>
#include <functional>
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
        if (text.size() > m_strBuffer.capacity() - m_strBuffer.size())
            AppendLarge(text);
        else
            m_strBuffer.append(text);
    }
    void Put(char ch) {
        if (m_strBuffer.size() == m_strBuffer.capacity())
            Flush();
        m_strBuffer.push_back(ch);
    }
    // Decimal, as iostreams and printf's "%d" write it.
    void AppendDecimal(long long llValue);
    void Flush();

private:
    void AppendLarge(std::string_view text);

    Sink m_sink;
    std::string m_strBuffer;
};

COutBuffer::Sink FileSink(std::FILE* pFile);
COutBuffer::Sink StreamSink(std::ostream& out);
