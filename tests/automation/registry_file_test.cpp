/*
 * Checks RegistryFile, an INI file of keyed entries each holding named values, used to record
 * classes by class identifier and program identifier. Each test gets its own directory under the
 * system temp directory, removed before and after it runs. Lookups of program identifiers, key
 * prefixes and value names ignore case, and writing an entry replaces all of its values.
 */
#include "platform/automation/registry_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include <unistd.h>

namespace tarq {
namespace {

class RegistryFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep concurrent runs and separate tests from sharing
        // files.
        dir = std::filesystem::temp_directory_path() /
              ("tarq-registry-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    // Remembers the value, if any, so the destructor can put it back or remove a variable that did
    // not exist.
    explicit ScopedEnv(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) old_ = value;
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(RegistryFileTest, DefaultPathFollowsXdgDataHome) {
    ScopedEnv data("XDG_DATA_HOME"), home("HOME");
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    // With XDG_DATA_HOME set, the file lives in tarq/registry.ini below it; without it, the file
    // lives below HOME/.local/share.
    EXPECT_EQ(RegistryFile::defaultPath(), (dir / "tarq" / "registry.ini").string());
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(RegistryFile::defaultPath(), "/home/someone/.local/share/tarq/registry.ini");
}

TEST_F(RegistryFileTest, RegistersAndUnregistersClassesLeavingOthersAlone) {
    // The tarq directory does not exist yet, so the first write must create it.
    RegistryFile file((dir / "tarq" / "registry.ini").string());
    const std::string receipt = RegistryFile::classKey("{d5f1a3c0-0000-4000-8000-000000000001}");
    // The class identifier is upper-cased and placed after CLSID and a backslash.
    EXPECT_EQ(receipt, "CLSID\\{D5F1A3C0-0000-4000-8000-000000000001}");
    file.write(
        {receipt,
         {{"ProgID", "TarqFiscalPrinterLib.TarqFPReceipt"}, {"ThreadingModel", "Apartment"}}});
    file.write({RegistryFile::classKey("{D5F1A3C0-0000-4000-8000-000000000002}"),
                {{"ProgID", "TarqFiscalPrinterLib.TarqFPAmount"}}});
    file.write({RegistryFile::typeLibraryKey("{AB98586C-8421-4F46-9FE5-F875E400E2F4}"),
                {{"Version", "5.1"}}});
    // Writing an entry again replaces it whole.
    file.write({receipt, {{"ProgID", "TarqFiscalPrinterLib.TarqFPReceipt"}}});

    EXPECT_EQ(file.classIdOfProgram("tarqfiscalprinterlib.tarqfpreceipt"),
              "{D5F1A3C0-0000-4000-8000-000000000001}");
    EXPECT_EQ(file.find(receipt)->values.size(), 1u);
    // entries filters by key prefix; with no prefix it returns all three entries.
    EXPECT_EQ(file.entries("CLSID\\").size(), 2u);
    EXPECT_EQ(file.entries().size(), 3u);

    file.remove(receipt);
    EXPECT_FALSE(file.find(receipt));
    // The program lookup goes through the removed entry's ProgID, so it finds nothing afterwards.
    EXPECT_FALSE(file.classIdOfProgram("TarqFiscalPrinterLib.TarqFPReceipt"));
    EXPECT_EQ(file.entries().size(), 2u);
    // Both the prefix and the value name match without regard to case.
    EXPECT_EQ(file.entries("typelib\\").front().value("version"), "5.1");
}

TEST_F(RegistryFileTest, MissingFileReadsEmptyAndRemovingCreatesNothing) {
    RegistryFile file((dir / "absent.ini").string());
    EXPECT_TRUE(file.entries().empty());
    EXPECT_FALSE(file.find("CLSID\\{x}"));
    file.remove("CLSID\\{x}");
    // Neither reading from a missing file nor removing from it creates the directory.
    EXPECT_FALSE(std::filesystem::exists(dir));
}

}  // namespace
}  // namespace tarq
