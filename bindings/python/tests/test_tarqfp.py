"""The Python package against the virtual printer fpsim, through the serial path."""
import os
from decimal import Decimal

import pytest

import tarqfp

MODEL = "TALVO PL 1.0"


@pytest.fixture
def printer():
    with tarqfp.VirtualPrinter(model=MODEL) as virtual:
        with tarqfp.FiscalPrinter(driver=MODEL, port="COM7") as fp:
            assert fp.ProgramTaxRates(23, 8, 5)
            yield fp, virtual


def test_receipt_through_members_in_any_case(printer):
    fp, virtual = printer
    assert fp.portname == "COM7" and fp.PRINTERDRIVER == MODEL
    assert fp.OpenReceipt() is True
    assert fp.receiptitem("Chleb żytni", "B", Decimal("4.50"), 2, "szt", Decimal("9.00"))
    assert fp.ReceiptItem(Name="Masło; ekstra", TaxRate="A", Price=Decimal("7.99"), Qtty=1,
                          QttyUnit="szt", ItemValue=Decimal("7.99"))
    assert fp.CloseReceipt(Decimal("16.99"), 20)
    assert fp.LastError == 0 and fp.ReceiptIsOpen is False
    roll = virtual.roll()
    assert "Chleb żytni" in roll and "16.99" in roll.replace(",", ".")


def test_refused_item_raises_with_the_printers_text(printer):
    fp, _ = printer
    fp.OpenReceipt()
    with pytest.raises(tarqfp.PrinterError) as refused:
        fp.ReceiptItem("Chleb", "B", Decimal("4.50"), 2, "szt", Decimal("1.00"))  # wrong value
    error = refused.value
    assert error.last_error == fp.LastError != 0
    assert error.native_error == fp.LastNativeError != 0
    assert fp.LastNativeErrorMessage in error.text and error.text
    fp.AbortReceipt()


def test_daily_report_then_its_fiscal_memory_record(printer):
    fp, virtual = printer
    fp.OpenReceipt()
    fp.ReceiptItem("Kawa", "A", 5, 1, "szt", 5)
    fp.CloseReceipt(5, 5)
    assert fp.DailyReport()
    record = fp.CreateFiscalMemoryRecord()
    assert fp.FMReadFirst(record, 1, 1)  # from record number 1: the rate change
    assert fp.FMReadNext(record)
    assert record.ReceiptCount == 1
    assert record.Amounts.Items[1].Value == Decimal(5)  # sales at rate A, after the cancelled
    assert "RecordType" in record.AsString()


def test_data_objects_and_records_round_trip(printer):
    fp, _ = printer
    summary = tarqfp.create("TarqFPReceiptSummary")
    amounts = summary.Amounts
    amounts.AddEx(0, "Gotówka; PLN", Decimal("20.5"), "PLN", "")
    assert amounts.Count == 1
    item = amounts.Items(0)
    assert (item.Name, item.Value) == ("Gotówka; PLN", Decimal("20.5"))
    item.value = Decimal("12.3456")
    assert amounts.items(0).VALUE == Decimal("12.3456")

    rates = fp.PrnTaxRates
    assert isinstance(rates, tarqfp.Record) and rates.TAXARate == rates.taxarate
    assert fp.IRPrnTaxRates[0] == 23
    rates.TAXDRate, rates.TAXRatesUsed = 0, 4  # a fourth rate, exempt from tax at 0 %
    assert fp.ProgramTaxRatesEx(rates)
    assert fp.Refresh()
    assert fp.IRPrnTaxRates[3] == 0 and fp.PrnTaxRates.TAXRatesUsed == "4"


def test_bad_calls_raise_and_leave_the_control_usable(printer):
    fp, _ = printer
    with pytest.raises(AttributeError):
        fp.NoSuchMember()
    with pytest.raises(tarqfp.TarqFPError) as bad:
        fp.ReceiptItem("only a name")
    assert bad.value.hresult == 0x8002000F  # a required argument left out
    assert "TaxRate" in bad.value.text
    with pytest.raises(AttributeError):
        fp.LastError = 3
    assert fp.OpenReceipt()
    fp.AbortReceipt()


def test_discover_names_the_model_and_leaves_a_port_in_use_alone(printer):
    fp, held = printer  # the control holds COM7
    with tarqfp.VirtualPrinter(model="DRUVEX PL 1.0", port="COM8") as free:
        os.environ["TARQ_PORTS"] += f";COM7={held.path}"
        found = {port["port"]: port for port in tarqfp.discover(mapped_only=True)}
        assert found["COM8"]["state"] == "printer"
        assert found["COM8"]["model"] == "DRUVEX PL 1.0"
        assert found["COM8"]["path"] == free.path
        assert found["COM7"]["state"] == "in use" and found["COM7"]["reason"]
    assert fp.OpenReceipt()  # the holder was not disturbed
    fp.AbortReceipt()
