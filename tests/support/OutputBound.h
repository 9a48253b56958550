#pragma once
// What lumvex-dump --all may write for a file at most: work in proportion to
// the file. Real files write under 90 times their size; a walk or decoder
// that shows the same bytes from many places passes it long before the
// output reaches gigabytes.

#include <cstdint>
#include <streambuf>

inline constexpr std::uint64_t kOutputBytesPerFileByte = 128;
inline constexpr std::uint64_t kOutputBytesOverAnyFile = 16 * 1024 * 1024;

inline constexpr std::uint64_t OutputBound(std::uint64_t cbFile) {
    return kOutputBytesPerFileByte * cbFile + kOutputBytesOverAnyFile;
}

// Counts what an output stream is given and keeps none of it, so that a
// fan-out is measured without holding its gigabytes.
class CCountingBuffer : public std::streambuf {
public:
    std::uint64_t Written() const { return m_cbWritten; }

protected:
    int_type overflow(int_type ch) override {
        ++m_cbWritten;
        return traits_type::not_eof(ch);
    }
    std::streamsize xsputn(const char_type*, std::streamsize cb) override {
        m_cbWritten += static_cast<std::uint64_t>(cb);
        return cb;
    }

private:
    std::uint64_t m_cbWritten = 0;
};
