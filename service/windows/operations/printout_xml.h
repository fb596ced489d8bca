#pragma once
// The non-fiscal report page as an XML document, for programs that print such reports.
#include <string>

#include "service/windows/operations/page_table.h"

namespace tarq::windows::operations {

// The page's values (system code page) as UTF-8 XML: "Printout" with "ID" and "HeaderID",
// "SystemNo" with "value", a "LINE" (attribute "no", one "param" per argument with a value) for
// each grid row whose first cell is a number of 0 or more, and the three "AdditionLines".
std::string printoutXml(const PageValues& v);

}  // namespace tarq::windows::operations
