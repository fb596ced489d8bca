/*
 * Keeps the printer's fixed table of 26 option names and value descriptions, and backs
 * ITarqFPOption with it. SetIndex stores the index and copies the matching name and description
 * into Name and Info, or clears both for an index outside the table. AsString renders the option
 * on one line. interfaceInfo builds its member table on the first call and reuses it after that;
 * the options collection takes its table from memberTable.
 */
#include "driverlib/objects/option.h"

#include "driverlib/objects/dump_text.h"

namespace tarq {
namespace {

// Shared by the four port speed entries so their descriptions stay identical.
constexpr std::string_view kBaudRates =
    "0: 1200, 1: 2400, 2: 4800, 3: 9600, 4: 19200, 6: 57600, 7: 115200";
// Shared by the communication control entry and the four port parameter entries.
constexpr std::string_view kFlowControl = "0: XONXOFF+RTSCTS, 1: RTSCTS";
// Shared by the four transmission logging entries.
constexpr std::string_view kLogging = "0: włączone, 1: wyłączone";

}  // namespace

// An option's index is its position here, so inserting or reordering entries changes what every
// later index names. The views point at literals, which live for the whole program, so Name and
// Info can be copied from them at any time.
const OptionDescription kPrinterOptions[26] = {
    {"Auto wyłączanie",
     "Czas w sekundach, po jakim bezczynna drukarka zostanie automatycznie wyłączona"},
    {"Auto wygaszanie",
     "Czas w sekundach, po jakim podświetlenie wyświetlaczy bezczynnej drukarki zostanie "
     "automatycznie wygaszone"},
    {"Kontrast wydruku", "0: minimalny kontrast wydruku .. 9: maksymalny kontrast wydruku"},
    {"Drukowanie linii podkreśleń", "0: wszystkie, 1: tylko podsumy, 2: żadne"},
    {"Kontrola komunikacji", kFlowControl},
    {"Protokół komunikacyjny", "0: POSNET, 1: KADMETA"},
    {"Źródło linii dodatkowych", "0: stopka, 1: nagłówek"},
    {"Linie dodatkowe na paragonie", "0: brak, 1: stałe"},
    {"Linia numeru systemowego paragonu",
     "0: brak, 1: pierwsza, 2: druga, 3: trzecia, 4: czwarta, 5: piąta, 6: ostatnia"},
    {"Nazwa odesłana", "1: oryginalna (ZUNO, TALVO, BRENOR, FOSKA), 2: DRUVEX, 3: POSNET"},
    {"Format odsyłanego numeru unikatowego",
     "0: XXX########, 1: XX######## (X - litery, # - cyfry)"},
    {"Buforowanie paragonu", "0: nie, 1: tak"},
    {"Czujnik zwijania", "0: włączony, 1: wyłączony"},
    {"Prędkość PC1", kBaudRates},
    {"Prędkość AUX1", kBaudRates},
    {"Prędkość AUX2", kBaudRates},
    {"Prędkość PC2", kBaudRates},
    {"Parametry PC1", kFlowControl},
    {"Parametry AUX1", kFlowControl},
    {"Parametry AUX2", kFlowControl},
    {"Parametry PC2", kFlowControl},
    {"Logowanie transmisji COM1", kLogging},
    {"Logowanie transmisji COM2", kLogging},
    {"Logowanie transmisji COM3", kLogging},
    {"Logowanie transmisji COM4", kLogging},
    {"Konfiguracja portów (mapowanie)",
     "1: PP1 PC  PP2 PC2, 2: PP1 PC2 PP2 PC, 3: PP1 PC  PC2 PP2, 4: PP1 PC2 PC  PP2, "
     "5: PC  PC2 PP1 PP2"},
};

void ITarqFPOption::SetIndex(std::int32_t index) {
    // index_ is stored even when it is out of range, so Index reads back exactly what was written.
    index_ = index;
    // std::size is cast to a signed type before the comparison, so the default -1 fails the first
    // test. For example, SetIndex(13) takes entry 13, the first port speed entry, while
    // SetIndex(26) clears both texts.
    if (index >= 0 && index < static_cast<std::int32_t>(std::size(kPrinterOptions))) {
        Name = kPrinterOptions[index].name;
        Info = kPrinterOptions[index].info;
    } else {
        Name.clear();
        Info.clear();
    }
}

std::string ITarqFPOption::AsString() const {
    // For example, index 3 with the default Value gives "Index: 3, Name: …, Value: -1, Info: …",
    // with the two texts quoted by dump::quoted.
    return "Index: " + std::to_string(index_) + ", Name: " + dump::quoted(Name) +
           ", Value: " + std::to_string(Value) + ", Info: " + dump::quoted(Info);
}

const InterfaceInfo& ITarqFPOption::interfaceInfo() const {
    using namespace members;
    using T = ITarqFPOption;
    // Index is a property, so writes from automation go through SetIndex and refresh Name and
    // Info. Name and Info are also plain fields, though, and a client can overwrite them
    // afterwards.
    static const InterfaceInfo table(kInterfaceName, kInterfaceId,
                                     {
                                         field("Name", &T::Name),
                                         field("Value", &T::Value),
                                         field("Info", &T::Info),
                                         property("Index", &T::Index, &T::SetIndex),
                                         get("AsString", &T::AsString),
                                     });
    return table;
}

const InterfaceInfo& ITarqFPOptions::interfaceInfo() const {
    // The collection adds no members of its own and passes only its interface name and id to
    // memberTable.
    static const InterfaceInfo table = memberTable(kInterfaceName, kInterfaceId);
    return table;
}

}  // namespace tarq
