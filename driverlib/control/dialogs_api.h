#pragma once
// What the dialogs library offers the control: one table of entry points, looked up by name
// after the library is loaded. Both sides are built from this header with the same compiler.
#include <functional>
#include <string>

#include "driverlib/control/property_page_values.h"

namespace tarq {

struct TarqDialogs {
    // Bumped whenever the table changes; the control refuses a library of another version.
    static constexpr int kVersion = 1;
    int version = kVersion;
    // The property page, modal. `apply` runs on Apply and on OK with the page's values; the
    // result is true when it ran at least once.
    bool (*EditProperties)(TPropertyPageValues& values,
                           const std::function<void(const TPropertyPageValues&)>& apply) = nullptr;
    // The about box, modal, with the library's version ("" leaves the label as designed).
    void (*ShowAbout)(const std::string& version) = nullptr;
};

}  // namespace tarq

// The one symbol the library exports.
extern "C" const tarq::TarqDialogs* tarq_dialogs();
inline constexpr const char* kTarqDialogsSymbol = "tarq_dialogs";
