#pragma once
// The diagnostics log's lines caught for a test.

#include <string>
#include <vector>

// Collects the log's lines while it lives.
class CLogCapture {
public:
    CLogCapture();
    ~CLogCapture();
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return m_vecLines; }

private:
    std::vector<std::string> m_vecLines;
};
