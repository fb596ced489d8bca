"""Drives fiscal printers from Python through libTarqFiscalPrinterLib's C interface.

    import tarqfp
    with tarqfp.FiscalPrinter(driver="DRUVEX PL 1.0", port="COM7") as fp:
        fp.OpenReceipt()
        fp.ReceiptItem("Chleb", "A", 2.5, 1, "szt", 2.5)
        fp.CloseReceipt(2.5, 5)

Every automation member is reachable by name in any letter case: properties as attributes
(indexed ones as fp.IRPrnTaxRates[3]), methods as methods. A method that the printer refuses
(its Boolean result false with LastError set) raises PrinterError with the printer's text; a call
the library rejects raises TarqFPError.
"""
import ctypes
import datetime
import decimal
import json

from . import _native as _c
from ._native import lib as _lib
from .simulator import VirtualPrinter

__all__ = ["FiscalPrinter", "DataObject", "Record", "TarqFPError", "PrinterError", "create",
           "discover", "VirtualPrinter"]

_EPOCH = datetime.datetime(1899, 12, 30)


class TarqFPError(Exception):
    """A failed call: hresult and the library's text, or for PrinterError the control's
    LastError, LastNativeError and the printer's text."""

    def __init__(self, text, hresult=0, last_error=0, native_error=0, source=""):
        super().__init__(text)
        self.text = text
        self.hresult = hresult
        self.last_error = last_error
        self.native_error = native_error
        self.source = source


class PrinterError(TarqFPError):
    """The printer refused or did not answer: the member returned false with LastError set."""


def _check(hr, what):
    if hr < 0:
        code = _lib.tarqfp_error_code() & 0xFFFFFFFF
        text = (_lib.tarqfp_error_description() or b"").decode("utf-8", "replace")
        source = (_lib.tarqfp_error_source() or b"").decode("utf-8", "replace")
        raise TarqFPError(f"{what}: {text}" if text else what, hresult=code, source=source)


class Record:
    """A record such as TarqFPTaxRates: its fields by name in any case, values as texts."""

    def __init__(self, fields=None, **more):
        object.__setattr__(self, "_fields", {})
        for name, value in dict(fields or {}, **more).items():
            setattr(self, name, value)

    @classmethod
    def _from_text(cls, text):
        record, name, field, escaped = cls(), None, "", False
        for ch in text + ";":
            if escaped:
                field, escaped = field + ch, False
            elif ch == "\\":
                escaped = True
            elif ch == "=" and name is None:
                name, field = field, ""
            elif ch == ";":
                if name is not None:
                    setattr(record, name, field)
                name, field = None, ""
            else:
                field += ch
        return record

    def _to_text(self):
        def escape(value):
            return str(value).replace("\\", "\\\\").replace(";", "\\;")
        return ";".join(f"{name}={escape(value)}" for name, value in self._fields.values())

    def __getattr__(self, name):
        try:
            return self._fields[name.lower()][1]
        except KeyError:
            raise AttributeError(name) from None

    def __setattr__(self, name, value):
        known = self._fields.get(name.lower())
        self._fields[name.lower()] = (known[0] if known else name, value)

    __getitem__ = __getattr__
    __setitem__ = __setattr__

    def keys(self):
        return [name for name, _ in self._fields.values()]

    def __iter__(self):
        return iter(self.keys())

    def __eq__(self, other):
        return isinstance(other, Record) and self._fields == other._fields

    def __repr__(self):
        return "Record(" + ", ".join(f"{n}={v!r}" for n, v in self._fields.values()) + ")"


def _to_c(value):
    if value is None:
        return _c.Variant()
    if isinstance(value, bool):
        return _lib.tarqfp_bool(int(value))
    if isinstance(value, int):
        if -2**31 <= value < 2**31:
            return _lib.tarqfp_long(value)
        return _lib.tarqfp_currency_text(str(value).encode())
    if isinstance(value, float):
        return _lib.tarqfp_double(value)
    if isinstance(value, decimal.Decimal):
        v = _lib.tarqfp_currency_text(str(value).encode())
        if v.type != _c.CURRENCY:
            raise ValueError(f"{value} is no amount (at most four decimals)")
        return v
    if isinstance(value, str):
        return _lib.tarqfp_string(value.encode("utf-8"))
    if isinstance(value, datetime.datetime):
        v = _c.Variant(_c.DATE)
        v.value.date = (value - _EPOCH) / datetime.timedelta(days=1)
        return v
    if isinstance(value, datetime.date):
        return _to_c(datetime.datetime(value.year, value.month, value.day))
    if isinstance(value, DataObject):
        return _lib.tarqfp_object_ref(value._handle)
    if isinstance(value, dict):
        value = Record(value)
    if isinstance(value, Record):
        return _lib.tarqfp_record(value._to_text().encode("utf-8"))
    raise TypeError(f"no automation value for {type(value).__name__}")


def _from_c(v):
    kind = v.type
    if kind in (_c.EMPTY, _c.NULL):
        return None
    if kind == _c.BOOL:
        return bool(v.value.boolean)
    if kind == _c.LONG:
        return v.value.number
    if kind == _c.DOUBLE:
        return v.value.real
    if kind == _c.CURRENCY:
        return decimal.Decimal(v.value.currency).scaleb(-4)
    if kind == _c.DATE:
        return _EPOCH + datetime.timedelta(days=v.value.date)
    if kind in (_c.STRING, _c.RECORD):
        text = ctypes.string_at(v.value.string).decode("utf-8", "replace") if v.value.string else ""
        return text if kind == _c.STRING else Record._from_text(text)
    if kind == _c.OBJECT:
        return _wrap(v.value.object, addref=True) if v.value.object else None
    raise TypeError(f"unknown variant type {kind}")


class _Member:
    """One member's rows: its name and, per kind, its parameters (name, flags)."""

    def __init__(self, name):
        self.name = name
        self.kinds = {}


def _members(handle):
    interface = _lib.tarqfp_interface_name(handle).decode()
    known = _MEMBERS.get(interface)
    if known is not None:
        return known
    known = {}
    name, dispid, kind, count = ctypes.c_char_p(), ctypes.c_int32(), ctypes.c_int32(), ctypes.c_int32()
    index = 0
    while _lib.tarqfp_member(handle, index, ctypes.byref(name), ctypes.byref(dispid),
                             ctypes.byref(kind), ctypes.byref(count)) == 0:
        member = known.setdefault(name.value.decode().lower(), _Member(name.value.decode()))
        params = []
        pname, flags = ctypes.c_char_p(), ctypes.c_int32()
        for p in range(count.value):
            _lib.tarqfp_member_param(handle, index, p, ctypes.byref(pname), ctypes.byref(flags))
            params.append((pname.value.decode(), flags.value))
        member.kinds[kind.value] = params
        index += 1
    _MEMBERS[interface] = known
    return known


_MEMBERS = {}


class _Variants:
    """Arguments as C variants, freed with the block."""

    def __init__(self, values):
        self.array = (_c.Variant * max(len(values), 1))()
        self.count = len(values)
        try:
            for i, value in enumerate(values):
                self.array[i] = _to_c(value)
        except Exception:
            self.close()
            raise

    def close(self):
        for i in range(self.count):
            _lib.tarqfp_variant_clear(ctypes.byref(self.array[i]))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class _Indexed:
    """A property with indexes: fp.IRPrnTaxRates[3], fp.HeaderTxtSections[0] = "Sklep";
    calling it reads it with optional indexes left out."""

    def __init__(self, owner, name):
        self._owner, self._name = owner, name

    def __getitem__(self, index):
        return self._owner._get(self._name, index if isinstance(index, tuple) else (index,))

    def __setitem__(self, index, value):
        self._owner._put(self._name, (index if isinstance(index, tuple) else (index,)) + (value,))

    def __call__(self, *indexes):
        return self._owner._get(self._name, indexes)


class DataObject:
    """An automation object of the library: members by name in any letter case."""

    def __init__(self, class_name="TarqFiscalPrinter"):
        handle = ctypes.c_void_p()
        _check(_lib.tarqfp_create(class_name.encode(), ctypes.byref(handle)), class_name)
        object.__setattr__(self, "_handle", handle.value)

    @property
    def interface_name(self):
        return _lib.tarqfp_interface_name(self._handle).decode()

    def members(self):
        """The member names, as the library spells them."""
        return sorted(m.name for m in _members(self._handle).values())

    def _member(self, name):
        member = _members(self._handle).get(name.lower())
        if member is None:
            raise AttributeError(f"{self.interface_name} has no member {name}")
        return member

    def _get(self, name, args=()):
        with _Variants(args) as c_args:
            result = _c.Variant()
            try:
                _check(_lib.tarqfp_get(self._handle, name.encode(), c_args.array, c_args.count,
                                       ctypes.byref(result)), name)
                return _from_c(result)
            finally:
                _lib.tarqfp_variant_clear(ctypes.byref(result))

    def _put(self, name, args):
        with _Variants(args) as c_args:
            _check(_lib.tarqfp_put(self._handle, name.encode(), c_args.array, c_args.count), name)

    def _call(self, member, args, kwargs):
        params = member.kinds.get(_c.METHOD, [])
        args = list(args)
        for key, value in kwargs.items():
            index = next((i for i, (p, _) in enumerate(params) if p.lower() == key.lower()), None)
            if index is None:
                raise TypeError(f"{member.name} has no parameter {key}")
            args += [None] * (index + 1 - len(args))
            args[index] = value
        # Pure outputs may be left out; they come back in the result.
        byref = [i for i, (_, flags) in enumerate(params) if flags & _c.PARAM_BYREF]
        if byref:
            args += [None] * (max(byref) + 1 - len(args))
        with _Variants(args) as c_args:
            result = _c.Variant()
            try:
                _check(_lib.tarqfp_call(self._handle, member.name.encode(), c_args.array,
                                        c_args.count, ctypes.byref(result)), member.name)
                value = _from_c(result)
                outs = [_from_c(c_args.array[i]) for i in byref]
            finally:
                _lib.tarqfp_variant_clear(ctypes.byref(result))
        self._refused(member, value)
        return (value, *outs) if byref else value

    def _refused(self, member, result):
        pass

    def __getattr__(self, name):
        if name.startswith("__"):
            raise AttributeError(name)
        member = self._member(name)
        get = member.kinds.get(_c.PROPERTY_GET)
        if get is not None and _c.METHOD not in member.kinds:
            return _Indexed(self, member.name) if get else self._get(member.name)
        return lambda *args, **kwargs: self._call(member, args, kwargs)

    def __setattr__(self, name, value):
        member = self._member(name)
        if _c.PROPERTY_PUT not in member.kinds:
            raise AttributeError(f"{member.name} cannot be set")
        self._put(member.name, (value,))

    def __dir__(self):
        return list(super().__dir__()) + self.members()

    def __del__(self):
        handle = self.__dict__.get("_handle")
        if handle:
            _lib.tarqfp_release(handle)
            self.__dict__["_handle"] = None

    def __repr__(self):
        return f"<{self.interface_name}>"


class FiscalPrinter(DataObject):
    """The control. driver, port and config set PrinterDriver, PortName and PortConfigString;
    with open=True (the default when a port is given) the port is opened at once. As a context
    manager it closes the port on the way out."""

    def __init__(self, driver=None, port=None, config=None, open=None, raise_on_failure=True):
        super().__init__("TarqFiscalPrinter")
        self.__dict__["raise_on_failure"] = raise_on_failure
        if driver is not None:
            self.PrinterDriver = driver
            if self.PrinterDriver.lower() != driver.lower():
                raise TarqFPError(f"unknown printer driver {driver!r}")
        if port is not None:
            self.PortName = port
        if config is not None:
            self.PortConfigString = config
        if open or (open is None and port is not None):
            self.Active = True
            if not self.Active:
                self._raise_printer_error("Active")

    def _refused(self, member, result):
        if result is False and self.raise_on_failure and self.LastError != 0:
            self._raise_printer_error(member.name)

    def _raise_printer_error(self, what):
        native = self.LastNativeError
        text = (self.LastNativeErrorMessage if native else "") or self.LastErrorMessage
        raise PrinterError(f"{what}: {text}", last_error=self.LastError, native_error=native)

    def __enter__(self):
        return self

    def close(self):
        """Closes the port; a printer that does not answer is no error here."""
        raise_on_failure = self.raise_on_failure
        self.__dict__["raise_on_failure"] = False
        try:
            self.Close()
        finally:
            self.__dict__["raise_on_failure"] = raise_on_failure

    def __exit__(self, *exc):
        self.close()


def _wrap(handle, addref):
    if addref:
        _lib.tarqfp_addref(handle)
    wrapped = DataObject.__new__(DataObject)
    object.__setattr__(wrapped, "_handle", handle)
    return wrapped


def create(class_name):
    """A data object by class name ("TarqFPReceiptSummary"), program or class identifier."""
    return DataObject(class_name)


def discover(mapped_only=False):
    """The serial lines and the printers on them: one dict per port with "port", "path" and
    "state" ("printer", "silent", "in use" or "unusable"); a printer's "speed", "model" (its
    driver name, empty when none serves it), "device" and "version"; otherwise the "reason".
    Lines other programs hold are left alone; each silent line takes about a second.
    mapped_only: only the names of the port map (TARQ_PORTS, ~/.config/tarq/ports)."""
    flags = _c.DISCOVER_MAPPED_ONLY if mapped_only else 0
    size = 16384
    for _ in range(2):  # a list longer than the first guess is scanned once more
        buffer = ctypes.create_string_buffer(size)
        needed = ctypes.c_size_t(0)
        hr = _lib.tarqfp_discover(flags, buffer, size, ctypes.byref(needed))
        if hr != _c.E_BUFFER_TOO_SMALL:
            break
        size = needed.value
    _check(hr, "discover")
    return [json.loads(line) for line in buffer.value.decode("utf-8").splitlines()]
