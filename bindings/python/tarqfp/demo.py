"""python3 -m tarqfp.demo [MODEL]: the sample receipt printed on the virtual printer fpsim."""
import sys
from decimal import Decimal

import tarqfp


def main(model="DRUVEX PL 1.0"):
    with tarqfp.VirtualPrinter(model=model, header="Sklep Spożywczy „Pod Lipą”") as printer:
        with tarqfp.FiscalPrinter(driver=model, port="COM7") as fp:
            fp.Refresh()
            fp.ProgramTaxRates(23, 8, 5)
            fp.CashierTxtSections[0] = "Anna"
            fp.OpenReceipt()
            fp.ReceiptItem("Chleb żytni", "B", Decimal("4.50"), 2, "szt", Decimal("9.00"))
            fp.ReceiptItem("Masło ekstra", "A", Decimal("7.99"), 1, "szt", Decimal("7.99"))
            fp.ReceiptItem("Jabłka", "C", Decimal("3.20"), 1.5, "kg", Decimal("4.80"))
            fp.ReceiptItem("Żurek śląski", "B", Decimal("6.50"), 1, "szt", Decimal("6.50"))
            fp.CloseReceipt(Decimal("25.46"), Decimal("30.00"), Decimal("10"), 0)  # 10% off
            print(f"Receipt printed on {fp.PrinterDriver}; status: {fp.PrnStatusMessage}")
        print()
        print(printer.roll())


if __name__ == "__main__":
    main(*sys.argv[1:2])
