#pragma once
// The control's published properties kept in a file between runs, as a container keeps them:
// INI section "TTarqFiscalPrinterForm", texts in the system code page, replaced whole on save.
#include <string>

#include "platform/automation/variant.h"

namespace tarq::tarqfp {

// The record TTarqFiscalPrinterForm::LoadProperties takes; no fields when the file is missing.
Record LoadPersistedProperties(const std::string& path);
// Throws std::runtime_error when the file cannot be written; the old one then stays whole.
void SavePersistedProperties(const std::string& path, const Record& properties);

}  // namespace tarq::tarqfp
