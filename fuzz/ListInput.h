#pragma once
// The input of fuzz_list, and its encoding for the seed corpus: four control
// bytes, then text. The control bytes hold the find options and three column
// clicks; the text's first line is the find pattern, its second the column
// spec text, and every further line one row, its cells split by tabs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CListInput {
    static constexpr std::uint8_t kMatchCase = 0x01;
    static constexpr std::uint8_t kWholeWord = 0x02;
    static constexpr std::uint8_t kSearchUp = 0x04;

    std::uint8_t m_byOptions = 0;
    std::array<std::uint8_t, 3> m_arrClicks{};
    std::string m_strPattern;
    std::string m_strColumnSpec;
    std::vector<std::vector<std::string>> m_vecRows;
};

inline std::vector<std::string> SplitText(std::string_view strText, char chSeparator) {
    std::vector<std::string> vecParts;
    for (std::size_t nStart = 0;;) {
        const std::size_t nEnd = strText.find(chSeparator, nStart);
        vecParts.emplace_back(strText.substr(nStart, nEnd - nStart));
        if (nEnd == std::string_view::npos)
            return vecParts;
        nStart = nEnd + 1;
    }
}

inline CListInput DecodeListInput(const std::uint8_t* pData, std::size_t cbData) {
    CListInput input;
    std::size_t nAt = 0;
    if (nAt < cbData)
        input.m_byOptions = pData[nAt++];
    for (std::uint8_t& byClick : input.m_arrClicks)
        if (nAt < cbData)
            byClick = pData[nAt++];
    const std::string_view strText(reinterpret_cast<const char*>(pData) + nAt, cbData - nAt);
    std::vector<std::string> vecLines = SplitText(strText, '\n');
    input.m_strPattern = vecLines[0];
    if (vecLines.size() > 1)
        input.m_strColumnSpec = vecLines[1];
    for (std::size_t i = 2; i < vecLines.size(); ++i)
        input.m_vecRows.push_back(SplitText(vecLines[i], '\t'));
    return input;
}

inline std::string EncodeListInput(const CListInput& input) {
    std::string strData(1, static_cast<char>(input.m_byOptions));
    for (std::uint8_t byClick : input.m_arrClicks)
        strData += static_cast<char>(byClick);
    strData += input.m_strPattern + '\n' + input.m_strColumnSpec;
    for (const std::vector<std::string>& vecRow : input.m_vecRows) {
        strData += '\n';
        for (std::size_t i = 0; i < vecRow.size(); ++i)
            strData += (i > 0 ? "\t" : "") + vecRow[i];
    }
    return strData;
}
