// The shared library as a host sees it: loaded by file name, registered into a store of its
// own, every class looked up in the store and created through the library's class factories,
// then unregistered.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "driverlib/control/tarqfp.h"
#include "platform/automation/hresult.h"
#include "platform/automation/registry_file.h"

namespace tarq {
namespace {

// Reads the whole file as bytes so two reads compare exactly; a file that cannot be opened reads
// as empty text.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The library's exported functions, looked up in the loaded file.
struct Server {
    // RTLD_NOW resolves every symbol at load, so an unresolved reference leaves handle null here
    // instead of failing at a later call. The test then prints dlerror.
    explicit Server(const std::string& file) : handle(::dlopen(file.c_str(), RTLD_NOW)) {}
    ~Server() {
        if (handle) ::dlclose(handle);
    }
    // Returns null when dlsym finds no such symbol. F must match the exported function's
    // signature, since the cast cannot check it.
    template <class F>
    F* get(const char* name) const {
        return reinterpret_cast<F*>(::dlsym(handle, name));
    }
    void* handle;
};

class ServerTest : public ::testing::Test {
protected:
    // Uses a directory per process under the temp path, emptied first so a leftover store from an
    // earlier run cannot skew the idempotence check. XDG_DATA_HOME points into it for the test's
    // duration.
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("tarq-server-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        // Only a value that existed is kept; TearDown puts it back, or unsets the variable when
        // there was none.
        if (const char* old = std::getenv("XDG_DATA_HOME")) oldData = old;
        ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
    void TearDown() override {
        if (oldData)
            ::setenv("XDG_DATA_HOME", oldData->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::optional<std::string> oldData;
};

TEST_F(ServerTest, RegistrationRoundTrip) {
    // Canonical path, because the store's InprocServer32 and ToolboxBitmap32 values are compared
    // with it as plain strings.
    const std::string library = std::filesystem::canonical(TARQ_LIBRARY_FILE).string();
    Server server(library);
    ASSERT_TRUE(server.handle) << ::dlerror();
    auto* registerServer = server.get<int32_t()>("DllRegisterServer");
    auto* unregisterServer = server.get<int32_t()>("DllUnregisterServer");
    auto* getClassObject =
        server.get<int32_t(const char*, const char*, tarqfp_object**)>("DllGetClassObject");
    auto* canUnloadNow = server.get<int32_t()>("DllCanUnloadNow");
    ASSERT_TRUE(registerServer && unregisterServer && getClassObject && canUnloadNow);

    // An entry naming another server, written before registering so the end of the test can show
    // unregistering leaves its values unchanged.
    RegistryFile store;
    const RegistryEntry foreign{RegistryFile::classKey("{0F0F0F0F-0000-4000-8000-000000000001}"),
                                {{"ProgID", "Someone.Else"}, {"InprocServer32", "/x.so"}}};
    store.write(foreign);

    ASSERT_EQ(registerServer(), S_OK);
    // Snapshot of the store file's bytes after the first registration, compared with the bytes
    // after the second.
    const std::string once = readFile(store.path());
    ASSERT_EQ(registerServer(), S_OK);
    EXPECT_EQ(readFile(store.path()), once);  // registering twice changes nothing

    const auto typeLibrary =
        store.find(RegistryFile::typeLibraryKey("{AB98586C-8421-4F46-9FE5-F875E400E2F4}"));
    ASSERT_TRUE(typeLibrary);
    EXPECT_EQ(typeLibrary->value("Version"), "5.1");
    const auto control =
        store.find(RegistryFile::classKey("{8A608A90-7ECE-4E84-BAB8-9D42FB2A6D96}"));
    ASSERT_TRUE(control);
    EXPECT_EQ(control->value("ProgID"), "TarqFiscalPrinterLib.TarqFiscalPrinter");
    EXPECT_EQ(control->value("Description"), "TarqFiscalPrinter Control");
    EXPECT_EQ(control->value("Control"), "1");
    EXPECT_EQ(control->value("ToolboxBitmap32"), library + ",2");
    // Only these bits must be set; any other MiscStatus bits may vary.
    EXPECT_EQ(std::stoul(control->value("MiscStatus")) & 0x12402u, 0x12402u);
    EXPECT_EQ(control->value("TypeLib"), "{AB98586C-8421-4F46-9FE5-F875E400E2F4}");

    int ours = 0;
    // Only entries whose InprocServer32 is this library count. substr(6) drops the six-character
    // "CLSID\" prefix to leave the class id.
    for (const RegistryEntry& entry : store.entries("CLSID\\")) {
        if (entry.value("InprocServer32") != library) continue;
        ++ours;
        const std::string classId = entry.key.substr(6);
        SCOPED_TRACE(entry.value("ProgID"));
        EXPECT_EQ(entry.value("ThreadingModel"), "Apartment");
        EXPECT_FALSE(entry.value("Description").empty());
        EXPECT_EQ(store.classIdOfProgram(entry.value("ProgID")), classId);

        // Created as a host would: the server named in the store, its class factory.
        Server named(entry.value("InprocServer32"));
        auto* get =
            named.get<int32_t(const char*, const char*, tarqfp_object**)>("DllGetClassObject");
        tarqfp_object* factory = nullptr;
        ASSERT_EQ(get(classId.c_str(), "{00000001-0000-0000-C000-000000000046}", &factory), S_OK);
        auto* call = named.get<int32_t(tarqfp_object*, const char*, tarqfp_variant*, size_t,
                                       tarqfp_variant*)>("tarqfp_call");
        auto* clear = named.get<void(tarqfp_variant*)>("tarqfp_variant_clear");
        auto* release = named.get<void(tarqfp_object*)>("tarqfp_release");
        tarqfp_variant object{};
        // CreateInstance takes no arguments and returns the new object inside a variant whose type
        // is TARQFP_OBJECT.
        ASSERT_EQ(call(factory, "CreateInstance", nullptr, 0, &object), S_OK);
        EXPECT_EQ(object.type, TARQFP_OBJECT);
        // DllCanUnloadNow reports S_FALSE while the object and the factory live, and S_OK only
        // after both are cleared and released. A reference leaked by any class therefore fails
        // this loop.
        EXPECT_EQ(canUnloadNow(), S_FALSE);  // objects live
        clear(&object);
        release(factory);
        EXPECT_EQ(canUnloadNow(), S_OK) << "something outlived its release";
    }
    EXPECT_GE(ours, 21);  // the control, its page and the data object classes

    // Failed lookups leave factory null. A class in the store that this library does not serve
    // gives CLASS_E_CLASSNOTAVAILABLE. A served class asked for an interface it lacks gives
    // E_NOINTERFACE.
    tarqfp_object* factory = nullptr;
    EXPECT_EQ(getClassObject("{0F0F0F0F-0000-4000-8000-000000000001}", nullptr, &factory),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(getClassObject("{8A608A90-7ECE-4E84-BAB8-9D42FB2A6D96}",
                             "{50CD355C-955A-4387-ABB9-67CFE23307C5}", &factory),
              E_NOINTERFACE);
    EXPECT_EQ(factory, nullptr);

    // Unregistering removes every entry naming this library and the type library, and leaves the
    // foreign entry's values as written.
    ASSERT_EQ(unregisterServer(), S_OK);
    for (const RegistryEntry& entry : store.entries())
        EXPECT_NE(entry.value("InprocServer32"), library) << entry.key;
    EXPECT_FALSE(
        store.find(RegistryFile::typeLibraryKey("{AB98586C-8421-4F46-9FE5-F875E400E2F4}")));
    const auto kept = store.find(foreign.key);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->values, foreign.values);
}

}  // namespace
}  // namespace tarq
