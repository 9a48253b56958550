#pragma once
// Names for the cases of value-parameterized suites: GoogleTest takes only
// letters, digits and underscores, and a name must stay the same from run to
// run for `ctest -R` to find it.

#include <string>
#include <string_view>

// The text with every character other than an ASCII letter or digit as '_';
// "empty" for an empty text.
std::string TestName(std::string_view text);

// The name given to a case of a suite whose parameter carries its own:
// INSTANTIATE_TEST_SUITE_P(..., NameFromMember<&Case::m_strName>{}).
template <auto pMember> struct NameFromMember {
    template <typename TInfo> std::string operator()(const TInfo& info) const {
        return TestName(info.param.*pMember);
    }
};
