/* A receipt through the C interface of libTarqFiscalPrinterLib.
 *
 *   tarqfp_c_example DRIVER PORT     e.g. tarqfp_c_example "DRUVEX PL 1.0" COM7
 *
 * Prints one item paid in cash and reports the control's last error. Built against an installed
 * library:  cc receipt_example.c $(pkg-config --cflags --libs tarqfiscalprinter) */
#include <stdio.h>

#include <tarqfp/tarqfp.h>

/* A negative result is a failure and is reported; the return is 1 on success, 0 on failure. */
static int check(int32_t hr, const char* what) {
    if (hr >= 0) return 1;
    fprintf(stderr, "%s failed: 0x%08X %s (%s)\n", what, (unsigned)hr, tarqfp_error_description(),
            tarqfp_error_source());
    return 0;
}

static void put_text(tarqfp_object* fp, const char* property, const char* text) {
    /* The variant is cleared after the put, so put_text leaves nothing to free. */
    tarqfp_variant value = tarqfp_string(text);
    check(tarqfp_put(fp, property, &value, 1), property);
    tarqfp_variant_clear(&value);
}

int main(int argc, char** argv) {
    const char* driver = argc > 1 ? argv[1] : "DRUVEX PL 1.0";
    const char* port = argc > 2 ? argv[2] : "COM1";
    tarqfp_object* fp = NULL;
    /* Only a failed create stops the program; later failures are printed and it goes on. */
    if (!check(tarqfp_create("TarqFiscalPrinter", &fp), "create")) return 2;

    put_text(fp, "PrinterDriver", driver);
    put_text(fp, "PortName", port);
    tarqfp_variant active = tarqfp_bool(1);
    check(tarqfp_put(fp, "Active", &active, 1), "Active");

    /* Zeroed and reused for all three calls, so the message printed reflects CloseReceipt's
       result. */
    tarqfp_variant ok = {0};
    check(tarqfp_call(fp, "OpenReceipt", NULL, 0, &ok), "OpenReceipt");

    /* The sixth amount equals the third times the fourth: 4.50 × 2 = 9.00. */
    tarqfp_variant item[6];
    item[0] = tarqfp_string("Chleb żytni");
    item[1] = tarqfp_string("A");
    item[2] = tarqfp_currency_text("4.50");
    item[3] = tarqfp_double(2);
    item[4] = tarqfp_string("szt");
    item[5] = tarqfp_currency_text("9.00");
    check(tarqfp_call(fp, "ReceiptItem", item, 6, &ok), "ReceiptItem");
    for (int i = 0; i < 6; ++i) tarqfp_variant_clear(&item[i]);

    tarqfp_variant close[2];
    close[0] = tarqfp_currency_text("9.00");
    /* 9.00 matches the item's total; 10.00 is the second amount. */
    close[1] = tarqfp_currency_text("10.00");
    check(tarqfp_call(fp, "CloseReceipt", close, 2, &ok), "CloseReceipt");
    tarqfp_variant_clear(&close[0]);
    tarqfp_variant_clear(&close[1]);

    tarqfp_variant message = {0};
    check(tarqfp_get(fp, "LastErrorMessage", NULL, 0, &message), "LastErrorMessage");
    printf("receipt %s; last error: %s\n", ok.value.boolean ? "printed" : "not printed",
           message.type == TARQFP_STRING ? message.value.string : "");
    tarqfp_variant_clear(&message);
    tarqfp_variant_clear(&ok);
    tarqfp_release(fp);
    return 0;
}
