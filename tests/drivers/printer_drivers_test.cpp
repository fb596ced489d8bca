/*
 * Checks the printer driver registry. Its entries must list every model name against a driver
 * class, in a fixed order. Create must find a model whatever the letter case of the name given.
 * Each driver it creates must report the expected line counts for its text sections and the
 * expected answers for features 1 and 5. An unknown name must give no driver.
 */
#include "driverlib/drivers/printer_drivers.h"

#include <gtest/gtest.h>

namespace tarq {
namespace {

TEST(PrinterDrivers, RegisteredInOrderAndCreatedByName) {
    const auto& drivers = PrinterDrivers();
    // Entries are "model=class" strings and the list is compared whole and in order, so adding,
    // renaming or reordering a model changes this expectation.
    EXPECT_EQ(drivers.Entries(), (std::vector<std::string>{
                                     "DRUVEX PL 1.0=TTarqDruvexPLPrinterDM",
                                     "DRUVEX PL 2.0=TTarqDruvexPL2PrinterDM",
                                     "DRUVEX PL 3.0=TTarqDruvexPL3PrinterDM",
                                     "TALVO PL 1.0=TTarqDruvexPL4PrinterDM",
                                     "DRUVEX VE 1.0=TTarqDruvexVEPrinterDM",
                                     "XT9k RO 1.0=TTarqDruvexROPrinterDM",
                                     "TALVO PL APT=TTarqDruvexPL5PrinterDM",
                                     "ZUNO MKI 1.0=TTarqDruvexMK1PrinterDM",
                                     "ZUNO PL 2.0=TTarqDruvexPL6PrinterDM",
                                     "BRENOR PL 1.0=TTarqDruvexPL7PrinterDM",
                                     "FOSKA E PL 1.0=TTarqDruvexPL8PrinterDM",
                                     "FOSKA E SQ 1.0=TTarqDruvexSQPrinterDM",
                                 }));
    const struct {
        const char* name;
        int header, footer, cashier;
        bool feature1, feature5;
    } cases[] = {{"druvex pl 1.0", 1, 1, 1, false, true}, {"DRUVEX VE 1.0", 2, 1, 1, false, true},
                 {"xt9K ro 1.0", 1, 2, 1, false, true},   {"DRUVEX PL 2.0", 1, 1, 1, true, true},
                 {"druvex pl 3.0", 1, 1, 3, true, false}, {"TALVO PL 1.0", 1, 2, 3, true, false}};
    for (const auto& c : cases) {
        auto driver = drivers.Create(c.name);
        ASSERT_TRUE(driver) << c.name;
        EXPECT_EQ(driver->SectionCount(TextSection::Header), c.header) << c.name;
        EXPECT_EQ(driver->SectionCount(TextSection::Footer), c.footer) << c.name;
        EXPECT_EQ(driver->SectionCount(TextSection::Cashier), c.cashier) << c.name;
        // No model in the table has item lines, so the expectation is the same zero for all of
        // them.
        EXPECT_EQ(driver->SectionCount(TextSection::Item), 0) << c.name;
        EXPECT_EQ(driver->IsSupported(5), c.feature5) << c.name;
        EXPECT_EQ(driver->IsSupported(1), c.feature1) << c.name;
    }
    // An unregistered model gives a driver that tests false, just as a failed Create would.
    EXPECT_FALSE(drivers.Create("NO SUCH PRINTER"));
}

}  // namespace
}  // namespace tarq
