/* The C interface of libTarqFiscalPrinterLib: create controls and data objects, call their
 * members and read or write their properties by name with variant arguments, read the error
 * information of a failed call. Texts are UTF-8. Every call returns an HRESULT (0 is success,
 * negative a failure); after a failure tarqfp_error_* describe it. Calls on one object come from
 * one thread at a time. */
#ifndef TARQFP_H
#define TARQFP_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define TARQFP_API __attribute__((visibility("default")))
#else
#define TARQFP_API
#endif

typedef struct tarqfp_object tarqfp_object;

typedef enum tarqfp_vartype {
    TARQFP_EMPTY = 0,
    TARQFP_NULL,
    TARQFP_BOOL,
    TARQFP_LONG,
    TARQFP_DOUBLE,
    TARQFP_CURRENCY, /* value.currency: ten-thousandths (12.5 is 125000) */
    TARQFP_DATE,     /* value.date: days since 1899-12-30 */
    TARQFP_STRING,   /* value.string: UTF-8, owned by the variant */
    TARQFP_OBJECT,   /* value.object: a reference owned by the variant */
    TARQFP_RECORD    /* value.string: "Field=value;Field=value", owned by the variant; in a value,
                        a backslash escapes the next character ("Name=A\\;B" is the text A;B) */
} tarqfp_vartype;

typedef struct tarqfp_variant {
    tarqfp_vartype type;
    union {
        int boolean;
        int32_t number;
        double real;
        int64_t currency;
        double date;
        char* string;
        tarqfp_object* object;
    } value;
} tarqfp_variant;

/* Variants: the constructors copy texts and take a reference to objects; clear frees what the
 * variant owns and leaves it empty. Variants passed in and out of calls must be initialised
 * (zeroed memory is an empty variant). */
TARQFP_API tarqfp_variant tarqfp_bool(int value);
TARQFP_API tarqfp_variant tarqfp_long(int32_t value);
TARQFP_API tarqfp_variant tarqfp_double(double value);
/* A decimal text ("12.50"); an empty variant when the text is no amount. */
TARQFP_API tarqfp_variant tarqfp_currency_text(const char* text);
TARQFP_API tarqfp_variant tarqfp_string(const char* utf8);
/* A record from its text form (see TARQFP_RECORD). */
TARQFP_API tarqfp_variant tarqfp_record(const char* text);
TARQFP_API tarqfp_variant tarqfp_object_ref(tarqfp_object* object);
TARQFP_API void tarqfp_variant_clear(tarqfp_variant* variant);

/* A new control ("TarqFiscalPrinter") or data object by class name ("TarqFPReceiptSummary"),
 * program identifier or class identifier. The caller owns the returned reference. */
TARQFP_API int32_t tarqfp_create(const char* class_name, tarqfp_object** object);
TARQFP_API void tarqfp_addref(tarqfp_object* object);
TARQFP_API void tarqfp_release(tarqfp_object* object);
/* The object's interface name ("ITarqFiscalPrinter"); valid while the object lives. */
TARQFP_API const char* tarqfp_interface_name(tarqfp_object* object);

/* The object's members, for clients that look them up at run time (scripting languages). One
 * row per member and kind, index from 0: its name (valid while the object lives), dispatch id,
 * kind and number of parameters (a put's value counted). Returns 0 for a row and 1 past the last
 * one. Parameter flags: TARQFP_PARAM_BYREF comes back in args, TARQFP_PARAM_OUT is a pure output,
 * TARQFP_PARAM_OPTIONAL may be left out. */
typedef enum tarqfp_member_kind {
    TARQFP_METHOD = 0,
    TARQFP_PROPERTY_GET = 1,
    TARQFP_PROPERTY_PUT = 2
} tarqfp_member_kind;
enum { TARQFP_PARAM_BYREF = 1, TARQFP_PARAM_OUT = 2, TARQFP_PARAM_OPTIONAL = 4 };
TARQFP_API int32_t tarqfp_member(tarqfp_object* object, size_t index, const char** name,
                                 int32_t* dispid, int32_t* kind, int32_t* param_count);
/* Parameter param of the member in row index: its name and flags; 1 when there is none. */
TARQFP_API int32_t tarqfp_member_param(tarqfp_object* object, size_t index, size_t param,
                                       const char** name, int32_t* flags);

/* Members by name, arguments in declared order; optional ones at the end may be left out.
 * By-reference arguments come back in args; result may be NULL. */
TARQFP_API int32_t tarqfp_call(tarqfp_object* object, const char* member, tarqfp_variant* args,
                               size_t count, tarqfp_variant* result);
TARQFP_API int32_t tarqfp_get(tarqfp_object* object, const char* property, tarqfp_variant* args,
                              size_t count, tarqfp_variant* result);
/* The value is the last argument. */
TARQFP_API int32_t tarqfp_put(tarqfp_object* object, const char* property, tarqfp_variant* args,
                              size_t count);

/* The error information of the calling thread's last failed call: the HRESULT, its source and
 * description (empty texts when the last call succeeded). Texts stay valid until the next call. */
TARQFP_API int32_t tarqfp_error_code(void);
TARQFP_API const char* tarqfp_error_source(void);
TARQFP_API const char* tarqfp_error_description(void);

/* Looks for printers on the machine's serial lines: each line of the port map (TARQ_PORTS,
 * ~/.config/tarq/ports) and, unless flags has TARQFP_DISCOVER_MAPPED_ONLY, each serial device of
 * the machine (ttyS, ttyUSB, ttyACM). A line another program holds is left alone; a free one is
 * taken for a moment, polled for the printer's status byte at 9600, 19200, 38400, 57600, 115200,
 * 4800 and 2400 Bd (150 ms each) and asked for its version (600 ms): about a second per silent
 * line, less per printer, nothing waits longer.
 * The list is written into buffer as one JSON object per line and port, the text ending in NUL:
 *   {"port":"COM3","path":"/dev/ttyS2","state":"printer","speed":9600,
 *    "model":"DRUVEX PL 1.0","device":"DRUVEX PL","version":"1.0"}
 * with "state" one of "printer", "silent", "in use" and "unusable" ("reason" says why for the
 * last two); "model" is the PrinterDriver that serves the printer, empty when none does.
 * *needed (may be NULL) gets the size of the whole list with its NUL. Returns 0 when the list
 * fitted in size bytes; TARQFP_E_BUFFER_TOO_SMALL when it did not (buffer holds the lines that
 * fitted, whole; ask again with a buffer of *needed bytes: the lines are scanned again);
 * E_POINTER (0x80004003) for a NULL buffer with a size, E_INVALIDARG (0x80070057) for unknown
 * flags. buffer may be NULL with size 0 to learn the size alone. */
enum { TARQFP_DISCOVER_MAPPED_ONLY = 1 };
#define TARQFP_E_BUFFER_TOO_SMALL ((int32_t)-2147024774) /* 0x8007007A */
TARQFP_API int32_t tarqfp_discover(uint32_t flags, char* buffer, size_t size, size_t* needed);

/* The in-process server. Registration writes the type library, the control, its property page
 * and every data object class into the registration store ($XDG_DATA_HOME/tarq/registry.ini,
 * replaced whole); doing it twice changes nothing, and unregistration removes only these
 * entries. DllGetClassObject gives the class factory of a class identifier, asked for as
 * IClassFactory or IUnknown (NULL: IClassFactory): an object whose member CreateInstance returns
 * a new object of the class and whose LockServer(Boolean) keeps the library loaded. The caller
 * releases it with tarqfp_release. DllCanUnloadNow answers 0 (S_OK) when no object of the
 * library lives and no lock is held, 1 (S_FALSE) otherwise. */
TARQFP_API int32_t DllRegisterServer(void);
TARQFP_API int32_t DllUnregisterServer(void);
TARQFP_API int32_t DllGetClassObject(const char* class_id, const char* interface_id,
                                     tarqfp_object** factory);
TARQFP_API int32_t DllCanUnloadNow(void);

#ifdef __cplusplus
}
#endif

#endif /* TARQFP_H */
