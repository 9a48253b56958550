#pragma once
// Names for the cases of value-parameterized suites: GoogleTest takes only
// letters, digits and underscores, and a name must stay the same from run to
// run for `ctest -R` to find it.

#include <cstdint>
#include <string>
#include <string_view>

// The text with ASCII letters and digits kept, other ASCII characters as '_'
// and every other byte as "xHH"; "empty" for an empty text.
std::string TestName(std::string_view text);

// The value in upper-case hexadecimal digits without "0x": "7FFFFFFF".
std::string HexName(std::uint32_t dwValue);

// The name given to a case of a suite whose parameter carries its own:
// INSTANTIATE_TEST_SUITE_P(..., NameFromMember<&Case::m_strName>{}).
template <auto pMember> struct NameFromMember {
    template <typename TInfo> std::string operator()(const TInfo& paramInfo) const {
        return TestName(paramInfo.param.*pMember);
    }
};
