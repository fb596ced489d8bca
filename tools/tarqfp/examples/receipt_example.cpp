// A receipt through the C++ wrapper of libTarqFiscalPrinterLib's C interface.
//
//   tarqfp_cpp_example DRIVER PORT     e.g. tarqfp_cpp_example "DRUVEX PL 1.0" COM7
//
// Prints one item paid in cash; a refusal is reported with the printer's text. Built against an
// installed library with CMakeLists.txt beside it (find_package(TarqFiscalPrinter)).
#include <cstdio>
#include <tarqfp/tarqfp.hpp>

using tarqfp::Value;

int main(int argc, char** argv) {
    try {
        const tarqfp::Object fp = tarqfp::Object::create("TarqFiscalPrinter");
        fp.put("PrinterDriver", {Value::text(argc > 1 ? argv[1] : "DRUVEX PL 1.0")});
        fp.put("PortName", {Value::text(argc > 2 ? argv[2] : "COM1")});
        fp.put("Active", {Value::boolean(true)});

        bool ok = fp.call("OpenReceipt").toBool();
        ok = ok && fp.call("ReceiptItem", {Value::text("Masło ekstra"), Value::text("A"),
                                           Value::amount("7.99"), Value::real(1),
                                           Value::text("szt"), Value::amount("7.99")})
                       .toBool();
        ok = ok && fp.call("CloseReceipt", {Value::amount("7.99"), Value::amount("10.00")}).toBool();
        std::printf("receipt %s; last error: %s\n", ok ? "printed" : "not printed",
                    fp.get("LastErrorMessage").toText().c_str());
        fp.call("Close");
        return ok ? 0 : 1;
    } catch (const tarqfp::Error& e) {
        std::fprintf(stderr, "%s (0x%08X, %s)\n", e.what(), static_cast<unsigned>(e.code()),
                     e.source().c_str());
        return 2;
    }
}
