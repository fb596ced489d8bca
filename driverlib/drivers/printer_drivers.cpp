/*
 * Lists every printer driver with its display name, class name and factory, and builds the shared
 * registry from that list once. Make<Driver> gives each row a factory that default-constructs the
 * driver, and PrinterDrivers registers the rows in table order on its first call.
 */
#include "driverlib/drivers/printer_drivers.h"

#include "driverlib/drivers/brenor_pl_printer.h"
#include "driverlib/drivers/druvex_pl2_printer.h"
#include "driverlib/drivers/druvex_pl3_printer.h"
#include "driverlib/drivers/druvex_pl_printer.h"
#include "driverlib/drivers/druvex_ro_printer.h"
#include "driverlib/drivers/druvex_ve_printer.h"
#include "driverlib/drivers/talvo_apt_printer.h"
#include "driverlib/drivers/foska_pl_printer.h"
#include "driverlib/drivers/foska_sq_printer.h"
#include "driverlib/drivers/talvo_pl_printer.h"
#include "driverlib/drivers/zuno_mk_printer.h"
#include "driverlib/drivers/zuno_pl_printer.h"

namespace tarq {

namespace {

template <class Driver>
std::unique_ptr<TTarqFiscalPrinterDM> Make() {
    return std::make_unique<Driver>();
}

struct DriverRow {
    const char* name;
    const char* className;
    DriverFactory create;
};

// Registration order; the other models join at their place in this list.
constexpr DriverRow kDrivers[] = {
    {"DRUVEX PL 1.0", "TTarqDruvexPLPrinterDM", Make<TTarqDruvexPLPrinterDM>},
    {"DRUVEX PL 2.0", "TTarqDruvexPL2PrinterDM", Make<TTarqDruvexPL2PrinterDM>},
    {"DRUVEX PL 3.0", "TTarqDruvexPL3PrinterDM", Make<TTarqDruvexPL3PrinterDM>},
    {"TALVO PL 1.0", "TTarqDruvexPL4PrinterDM", Make<TTarqDruvexPL4PrinterDM>},
    {"DRUVEX VE 1.0", "TTarqDruvexVEPrinterDM", Make<TTarqDruvexVEPrinterDM>},
    {"XT9k RO 1.0", "TTarqDruvexROPrinterDM", Make<TTarqDruvexROPrinterDM>},
    {"TALVO PL APT", "TTarqDruvexPL5PrinterDM", Make<TTarqDruvexPL5PrinterDM>},
    {"ZUNO MKI 1.0", "TTarqDruvexMK1PrinterDM", Make<TTarqDruvexMK1PrinterDM>},
    {"ZUNO PL 2.0", "TTarqDruvexPL6PrinterDM", Make<TTarqDruvexPL6PrinterDM>},
    {"BRENOR PL 1.0", "TTarqDruvexPL7PrinterDM", Make<TTarqDruvexPL7PrinterDM>},
    {"FOSKA E PL 1.0", "TTarqDruvexPL8PrinterDM", Make<TTarqDruvexPL8PrinterDM>},
    {"FOSKA E SQ 1.0", "TTarqDruvexSQPrinterDM", Make<TTarqDruvexSQPrinterDM>},
};

}  // namespace

const TDriverRegistry& PrinterDrivers() {
    // The function-local static is initialized once, and C++ makes that initialization
    // thread-safe, so concurrent first calls still build a single registry.
    static const TDriverRegistry registry = [] {
        TDriverRegistry r;
        // Rows are registered in table order, so reordering the table changes the registration
        // order.
        for (const auto& row : kDrivers)
            r.Register(row.name, row.className, row.create);
        return r;
    }();
    return registry;
}

}  // namespace tarq
