#pragma once

#include <string>

// One row of the field list: five texts in column order.
struct FieldRow {
    std::string strFileAddr;
    std::string strMemAddr;
    std::string strDefinition;
    std::string strValue;
    std::string strNote;
};
