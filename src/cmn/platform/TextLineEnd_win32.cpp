/*
 * Supplies the Windows line ending as a view of a string literal, so the result never dangles.
 */
#include "cmn/platform/TextLineEnd.h"

std::string_view TextLineEnd() {
    return "\r\n";
}
