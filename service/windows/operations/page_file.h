#pragma once
// A page kept in a file: the header (".hdr"), receipt lines (".lin") and non-fiscal report
// (".dwn") pages as an INI file with one section per control, values in printable form so that
// line ends and control bytes stay on one line; the text-file page (".txt") as its memo's text.
#include <QString>

#include "service/windows/operations/panel_page.h"

namespace tarq::windows::operations {

// The open/save dialogs' filter and titles of an extension.
QString pageFileFilter(const char* extension);

// Throws std::runtime_error when the file cannot be written (the old one stays whole).
void savePageFile(const TPanelPage& page, const QString& path, const char* extension);
// Puts the file's values on the page's controls of those names; false (page unchanged) when the
// file cannot be read or holds no page.
bool loadPageFile(TPanelPage& page, const QString& path, const char* extension);

}  // namespace tarq::windows::operations
