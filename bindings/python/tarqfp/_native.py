"""The library's C interface through ctypes: loading, the variant and the function prototypes."""
import ctypes
import glob
import os

SONAME = "libTarqFiscalPrinterLib.so.5"

# tarqfp_vartype
EMPTY, NULL, BOOL, LONG, DOUBLE, CURRENCY, DATE, STRING, OBJECT, RECORD = range(10)
# tarqfp_member_kind and parameter flags
METHOD, PROPERTY_GET, PROPERTY_PUT = range(3)
PARAM_BYREF, PARAM_OUT, PARAM_OPTIONAL = 1, 2, 4
# tarqfp_discover
DISCOVER_MAPPED_ONLY = 1
E_BUFFER_TOO_SMALL = -2147024774  # 0x8007007A


class _Value(ctypes.Union):
    _fields_ = [("boolean", ctypes.c_int), ("number", ctypes.c_int32), ("real", ctypes.c_double),
                ("currency", ctypes.c_int64), ("date", ctypes.c_double),
                ("string", ctypes.c_void_p), ("object", ctypes.c_void_p)]


class Variant(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("value", _Value)]


def _candidates():
    explicit = os.environ.get("TARQFP_LIBRARY")
    if explicit:
        return [explicit]
    # Installed under PREFIX/lib/python3/dist-packages/tarqfp: the library is in PREFIX/lib(/ARCH).
    prefix_lib = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
    found = [os.path.join(prefix_lib, SONAME)] + sorted(glob.glob(os.path.join(prefix_lib, "*", SONAME)))
    return [path for path in found if os.path.exists(path)] + [SONAME]


def _load():
    errors = []
    for candidate in _candidates():
        try:
            return ctypes.CDLL(candidate)
        except OSError as error:
            errors.append(str(error))
    raise OSError("libTarqFiscalPrinterLib not found (set TARQFP_LIBRARY to its path): "
                  + "; ".join(errors))


lib = _load()

_obj = ctypes.c_void_p
_text = ctypes.c_char_p
_var_p = ctypes.POINTER(Variant)
for name, result, args in [
        ("tarqfp_bool", Variant, [ctypes.c_int]),
        ("tarqfp_long", Variant, [ctypes.c_int32]),
        ("tarqfp_double", Variant, [ctypes.c_double]),
        ("tarqfp_currency_text", Variant, [_text]),
        ("tarqfp_string", Variant, [_text]),
        ("tarqfp_record", Variant, [_text]),
        ("tarqfp_object_ref", Variant, [_obj]),
        ("tarqfp_variant_clear", None, [_var_p]),
        ("tarqfp_create", ctypes.c_int32, [_text, ctypes.POINTER(_obj)]),
        ("tarqfp_addref", None, [_obj]),
        ("tarqfp_release", None, [_obj]),
        ("tarqfp_interface_name", _text, [_obj]),
        ("tarqfp_member", ctypes.c_int32,
         [_obj, ctypes.c_size_t, ctypes.POINTER(_text), ctypes.POINTER(ctypes.c_int32),
          ctypes.POINTER(ctypes.c_int32), ctypes.POINTER(ctypes.c_int32)]),
        ("tarqfp_member_param", ctypes.c_int32,
         [_obj, ctypes.c_size_t, ctypes.c_size_t, ctypes.POINTER(_text),
          ctypes.POINTER(ctypes.c_int32)]),
        ("tarqfp_call", ctypes.c_int32, [_obj, _text, _var_p, ctypes.c_size_t, _var_p]),
        ("tarqfp_get", ctypes.c_int32, [_obj, _text, _var_p, ctypes.c_size_t, _var_p]),
        ("tarqfp_put", ctypes.c_int32, [_obj, _text, _var_p, ctypes.c_size_t]),
        ("tarqfp_discover", ctypes.c_int32,
         [ctypes.c_uint32, ctypes.c_char_p, ctypes.c_size_t, ctypes.POINTER(ctypes.c_size_t)]),
        ("tarqfp_error_code", ctypes.c_int32, []),
        ("tarqfp_error_source", _text, []),
        ("tarqfp_error_description", _text, [])]:
    function = getattr(lib, name)
    function.restype = result
    function.argtypes = args
