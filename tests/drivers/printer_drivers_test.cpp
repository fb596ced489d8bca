#include "driverlib/drivers/printer_drivers.h"

#include <gtest/gtest.h>

namespace tarq {
namespace {

TEST(PrinterDrivers, RegisteredInOrderAndCreatedByName) {
    const auto& drivers = PrinterDrivers();
    EXPECT_EQ(drivers.Entries(), (std::vector<std::string>{
                                     "DRUVEX PL 1.0=TTarqDruvexPLPrinterDM",
                                     "DRUVEX VE 1.0=TTarqDruvexVEPrinterDM",
                                     "XT9k RO 1.0=TTarqDruvexROPrinterDM",
                                 }));
    const struct {
        const char* name;
        int header, footer, cashier;
    } cases[] = {{"druvex pl 1.0", 1, 1, 1}, {"DRUVEX VE 1.0", 2, 1, 1}, {"xt9K ro 1.0", 1, 2, 1}};
    for (const auto& c : cases) {
        auto driver = drivers.Create(c.name);
        ASSERT_TRUE(driver) << c.name;
        EXPECT_EQ(driver->SectionCount(TextSection::Header), c.header) << c.name;
        EXPECT_EQ(driver->SectionCount(TextSection::Footer), c.footer) << c.name;
        EXPECT_EQ(driver->SectionCount(TextSection::Cashier), c.cashier) << c.name;
        EXPECT_EQ(driver->SectionCount(TextSection::Item), 0) << c.name;
        EXPECT_TRUE(driver->IsSupported(5)) << c.name;
        EXPECT_FALSE(driver->IsSupported(1)) << c.name;
    }
    EXPECT_FALSE(drivers.Create("NO SUCH PRINTER"));
}

}  // namespace
}  // namespace tarq
