/*
 * Formats a PLU record as text and publishes its members for automation. AsString appends one
 * labelled line for each member and leaves out Name2 and Name3 when they are empty.
 * interfaceInfo's static table exposes the fields together with Reset and AsString.
 */
#include "driverlib/objects/plu.h"

#include "driverlib/objects/dump_text.h"

namespace tarq {

std::string ITarqFPPLU::AsString() const {
    std::string text;
    const auto line = [&](std::string_view label, const std::string& value) {
        // The label gets two leading spaces and a colon and is padded to 12, so the values line
        // up; "  Index:" is 8 characters before padding.
        text += dump::padded("  " + std::string(label) + ":", 12) + value + "\r\n";
    };
    line("Index", std::to_string(Index));
    line("Name", Name);
    // An empty Name2 or Name3 produces no line, so a record can print between six and eight lines.
    if (!Name2.empty()) line("Name2", Name2);
    if (!Name3.empty()) line("Name3", Name3);
    line("Tax", Tax);
    line("Price", dump::fixed(Price, 10, 2));
    line("Quantity", dump::fixed(Quantity, 18, 8));
    line("Sale", dump::fixed(Sale, 10, 2));
    return text;
}

const InterfaceInfo& ITarqFPPLU::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPPLU;
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("Index", &T::Index),
                                         field("Name", &T::Name),
                                         field("Name2", &T::Name2),
                                         field("Name3", &T::Name3),
                                         field("Tax", &T::Tax),
                                         field("Price", &T::Price),
                                         method("Reset", &T::Reset),
                                         method("AsString", &T::AsString),
                                         field("Quantity", &T::Quantity),
                                         field("Sale", &T::Sale),
                                     });
    return table;
}

}  // namespace tarq
