// The C interface (tarqfp.h) over late-bound dispatch: C variants become automation variants and
// back, objects travel as their reference-counted automation objects.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "driverlib/control/control_class.h"
#include "driverlib/control/record_text.h"
#include "driverlib/control/tarqfp.h"
#include "driverlib/discovery/printer_discovery.h"
#include "platform/automation/error_info.h"
#include "platform/automation/member_table.h"
#include "platform/automation/variant.h"

// objectOf and handleOf below are the only conversions between a handle and its object, so every
// handle in this file is a Dispatchable pointer under another type.
struct tarqfp_object {};  // never defined as such: the handle is the automation object itself

namespace tarq {
namespace {

// The cast checks nothing: the handle must have come from handleOf (through tarqfp_create, toC or
// DllGetClassObject).
Dispatchable* objectOf(tarqfp_object* handle) {
    return reinterpret_cast<Dispatchable*>(handle);
}
tarqfp_object* handleOf(Dispatchable* object) {
    return reinterpret_cast<tarqfp_object*>(object);
}

// The text is copied with malloc, terminating NUL included, because tarqfp_variant_clear frees it
// with std::free. The bad_alloc thrown here is caught by each caller and turned into an empty
// variant or an HRESULT.
char* copyText(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy) throw std::bad_alloc();
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The caller's variant is only read, never taken over. A NULL text becomes empty text. A record is
// parsed from its text form here, so a malformed record first shows up as a failed call.
Variant fromC(const tarqfp_variant& v) {
    switch (v.type) {
        case TARQFP_EMPTY:
            return {};
        case TARQFP_NULL:
            return Variant::null();
        case TARQFP_BOOL:
            return Variant(v.value.boolean != 0);
        case TARQFP_LONG:
            return Variant(v.value.number);
        case TARQFP_DOUBLE:
            return Variant(v.value.real);
        case TARQFP_CURRENCY:
            return Variant(Currency::fromRaw(v.value.currency));
        case TARQFP_DATE:
            return Variant(Date{v.value.date});
        case TARQFP_STRING:
            return Variant(std::string(v.value.string ? v.value.string : ""));
        case TARQFP_OBJECT:
            return Variant(Ref<Dispatchable>(objectOf(v.value.object)));
        case TARQFP_RECORD:
            return Variant(recordFromText(v.value.string ? v.value.string : ""));
    }
    // Reached only when the type field holds a value outside tarqfp_vartype, for instance memory
    // that was never initialised; invoke turns the throw into an HRESULT.
    throw AutomationError(DISP_E_BADVARTYPE, "Unknown variant type.");
}

// The result owns what it holds: texts and record texts are fresh malloc copies, and an object
// carries a detached reference. The receiver must therefore clear it.
tarqfp_variant toC(const Variant& v) {
    tarqfp_variant c{};
    switch (v.type()) {
        case VarType::Empty:
        // Any has no C counterpart and goes out as an empty variant.
        case VarType::Any:
            c.type = TARQFP_EMPTY;
            break;
        case VarType::Null:
            c.type = TARQFP_NULL;
            break;
        case VarType::Bool:
            c.type = TARQFP_BOOL;
            c.value.boolean = v.toBool();
            break;
        case VarType::Int32:
            c.type = TARQFP_LONG;
            c.value.number = v.toInt32();
            break;
        case VarType::Double:
            c.type = TARQFP_DOUBLE;
            c.value.real = v.toDouble();
            break;
        case VarType::Currency:
            c.type = TARQFP_CURRENCY;
            // The raw value is in ten-thousandths, as the header gives it: 12.5 travels as 125000.
            c.value.currency = v.toCurrency().raw();
            break;
        case VarType::Date:
            c.type = TARQFP_DATE;
            c.value.date = v.toDate().days;
            break;
        case VarType::String:
            c.type = TARQFP_STRING;
            c.value.string = copyText(v.toString());
            break;
        case VarType::Object:
            c.type = TARQFP_OBJECT;
            // The detached reference now belongs to the variant, and tarqfp_variant_clear releases
            // it.
            c.value.object = handleOf(v.toObject().detach());
            break;
        case VarType::Record:
            c.type = TARQFP_RECORD;
            c.value.string = copyText(recordToText(v.toRecord()));
            break;
    }
    return c;
}

// The thread's copy of the error information, so the texts handed out stay valid.
thread_local ErrorInfo t_lastError{S_OK, {}, {}, {}};

// Each call that reports a result ends here, so the thread's error copy always describes its last
// such call. A failure keeps the error information the failing code set, or else a generic message
// for the code. Any non-failure, S_FALSE included, resets it to S_OK with empty texts.
int32_t finish(HRESULT hr) {
    t_lastError = failed(hr) ? getErrorInfo().value_or(ErrorInfo{hr, {}, hresultMessage(hr), {}})
                             : ErrorInfo{S_OK, {}, {}, {}};
    return hr;
}

// The error information is set before finish runs, so finish picks up this description instead of
// the generic message for the code.
int32_t failWith(HRESULT hr, const std::string& description) {
    setErrorInfo({hr, "TarqFiscalPrinterLib", description, {}});
    return finish(hr);
}

// Call, get and put share this path. First every argument is converted, so a bad one fails before
// the member runs. Then the member is called by name and kind. Last, changed arguments are written
// back and the result is stored. When the member fails, args and result are left as they were.
int32_t invoke(tarqfp_object* handle, const char* name, MemberKind kind, tarqfp_variant* args,
               size_t count, tarqfp_variant* result) {
    // A count of 0 with NULL args is allowed; a nonzero count with NULL args is not.
    if (!handle || !name || (count && !args)) return failWith(E_POINTER, "Missing argument.");
    std::vector<Variant> values;
    try {
        values.reserve(count);
        for (size_t i = 0; i < count; ++i)
            values.push_back(fromC(args[i]));
    } catch (...) {
        return finish(hresultFromCurrentException("TarqFiscalPrinterLib"));
    }
    Variant value;
    // The call runs outside any try block, and its HRESULT is checked directly.
    const HRESULT hr = callMember(*objectOf(handle), name, kind, values, &value);
    if (failed(hr)) return finish(hr);
    try {
        for (size_t i = 0; i < count; ++i) {
            // Only arguments the member changed are rewritten, which is how by-reference outputs
            // come back. An argument that still equals the caller's value keeps its own memory: a
            // text "A" passed in and left as "A" keeps the same pointer.
            if (values[i] == fromC(args[i])) continue;
            // The caller's old text or reference is freed before the new value overwrites it.
            tarqfp_variant_clear(&args[i]);
            args[i] = toC(values[i]);
        }
        // With a NULL result the member's value is simply dropped.
        if (result) {
            tarqfp_variant_clear(result);
            *result = toC(value);
        }
    } catch (...) {
        // If a conversion throws partway, the arguments already replaced stay replaced and the
        // result is not set.
        return finish(hresultFromCurrentException("TarqFiscalPrinterLib"));
    }
    return finish(hr);
}

}  // namespace
}  // namespace tarq

using namespace tarq;

extern "C" {

tarqfp_variant tarqfp_bool(int value) {
    return toC(Variant(value != 0));
}
tarqfp_variant tarqfp_long(int32_t value) {
    return toC(Variant(value));
}
tarqfp_variant tarqfp_double(double value) {
    return toC(Variant(value));
}
// A NULL text or text that is no amount gives the zeroed, empty variant, not an error code.
tarqfp_variant tarqfp_currency_text(const char* text) {
    const auto amount = text ? Currency::tryParse(text) : std::nullopt;
    return amount ? toC(Variant(*amount)) : tarqfp_variant{};
}
// An allocation failure gives an empty variant, because an exception must not cross the C
// boundary.
tarqfp_variant tarqfp_string(const char* utf8) {
    try {
        return toC(Variant(std::string(utf8 ? utf8 : "")));
    } catch (...) {
        return tarqfp_variant{};
    }
}
// The text is stored unparsed, and the type is set only after the copy succeeds, so a record
// variant never holds a NULL string.
tarqfp_variant tarqfp_record(const char* text) {
    tarqfp_variant v{};
    try {
        v.value.string = copyText(text ? text : "");
        v.type = TARQFP_RECORD;
    } catch (...) {
    }
    return v;
}
// A NULL object gives an empty variant rather than an object variant holding NULL. The reference
// added here is the one clear releases.
tarqfp_variant tarqfp_object_ref(tarqfp_object* object) {
    tarqfp_variant v{};
    v.type = object ? TARQFP_OBJECT : TARQFP_EMPTY;
    if (object) {
        objectOf(object)->addRef();
        v.value.object = object;
    }
    return v;
}
// The variant is zeroed after freeing, so clearing it twice does no harm.
void tarqfp_variant_clear(tarqfp_variant* variant) {
    if (!variant) return;
    if (variant->type == TARQFP_STRING || variant->type == TARQFP_RECORD)
        std::free(variant->value.string);
    if (variant->type == TARQFP_OBJECT && variant->value.object)
        objectOf(variant->value.object)->release();
    *variant = tarqfp_variant{};
}

// *object is set to NULL first, so a failed create leaves NULL behind. The detached reference
// becomes the caller's.
int32_t tarqfp_create(const char* class_name, tarqfp_object** object) {
    if (!class_name || !object) return failWith(E_POINTER, "Missing argument.");
    *object = nullptr;
    try {
        *object = handleOf(createLibraryObject(class_name).detach());
        return finish(S_OK);
    } catch (...) {
        return finish(hresultFromCurrentException("TarqFiscalPrinterLib"));
    }
}
void tarqfp_addref(tarqfp_object* object) {
    if (object) objectOf(object)->addRef();
}
void tarqfp_release(tarqfp_object* object) {
    if (object) objectOf(object)->release();
}
// A NULL handle yields "" and leaves the error information untouched.
const char* tarqfp_interface_name(tarqfp_object* object) {
    return object ? objectOf(object)->interfaceInfo().name().c_str() : "";
}

// Each output pointer may be NULL. An index past the last row answers S_FALSE (1) and writes
// nothing.
int32_t tarqfp_member(tarqfp_object* object, size_t index, const char** name, int32_t* dispid,
                      int32_t* kind, int32_t* param_count) {
    if (!object) return failWith(E_POINTER, "Missing argument.");
    const auto& rows = objectOf(object)->interfaceInfo().members();
    if (index >= rows.size()) return finish(S_FALSE);
    const MemberInfo& row = rows[index];
    if (name) *name = row.name.c_str();
    if (dispid) *dispid = row.id;
    // Any kind other than Get or Put is reported as a method.
    if (kind)
        *kind = row.kind == MemberKind::Get   ? TARQFP_PROPERTY_GET
                : row.kind == MemberKind::Put ? TARQFP_PROPERTY_PUT
                                              : TARQFP_METHOD;
    if (param_count) *param_count = static_cast<int32_t>(row.params.size());
    return finish(S_OK);
}
int32_t tarqfp_member_param(tarqfp_object* object, size_t index, size_t param, const char** name,
                            int32_t* flags) {
    if (!object) return failWith(E_POINTER, "Missing argument.");
    const auto& rows = objectOf(object)->interfaceInfo().members();
    if (index >= rows.size() || param >= rows[index].params.size()) return finish(S_FALSE);
    const ParamInfo& p = rows[index].params[param];
    if (name) *name = p.name.c_str();
    // An out parameter reports BYREF|OUT (3), an in/out parameter BYREF (1) alone, and optional
    // adds 4: an optional in/out parameter is 5.
    if (flags)
        *flags = (p.dir != ParamDir::In ? TARQFP_PARAM_BYREF : 0) |
                 (p.dir == ParamDir::Out ? TARQFP_PARAM_OUT : 0) |
                 (p.isOptional() ? TARQFP_PARAM_OPTIONAL : 0);
    return finish(S_OK);
}

int32_t tarqfp_call(tarqfp_object* object, const char* member, tarqfp_variant* args, size_t count,
                    tarqfp_variant* result) {
    return invoke(object, member, MemberKind::Method, args, count, result);
}
int32_t tarqfp_get(tarqfp_object* object, const char* property, tarqfp_variant* args, size_t count,
                   tarqfp_variant* result) {
    return invoke(object, property, MemberKind::Get, args, count, result);
}
int32_t tarqfp_put(tarqfp_object* object, const char* property, tarqfp_variant* args,
                   size_t count) {
    return invoke(object, property, MemberKind::Put, args, count, nullptr);
}

int32_t tarqfp_discover(uint32_t flags, char* buffer, size_t size, size_t* needed) {
    // needed is zeroed first, so an early failure leaves 0 in it.
    if (needed) *needed = 0;
    if (!buffer && size) return failWith(E_POINTER, "Missing argument.");
    // Any bit besides MAPPED_ONLY is refused: flags 2 gives E_INVALIDARG.
    if (flags & ~uint32_t{TARQFP_DISCOVER_MAPPED_ONLY})
        return failWith(E_INVALIDARG, "Unknown discovery flags.");
    std::string list;
    try {
        DiscoveryOptions options;
        options.machinePorts = !(flags & TARQFP_DISCOVER_MAPPED_ONLY);
        // Each port becomes one line ending in '\n', so a non-empty list ends in a newline.
        for (const auto& found : DiscoverPrinters(options))
            list += ToJsonLine(found) + '\n';
    } catch (...) {
        return finish(hresultFromCurrentException("TarqFiscalPrinterLib"));
    }
    // needed counts the NUL: a 99-character list needs 100.
    if (needed) *needed = list.size() + 1;
    // The comparison is strict, to leave room for the NUL: a 99-character list fits in 100 bytes
    // but not in 99.
    if (list.size() < size) {
        std::memcpy(buffer, list.c_str(), list.size() + 1);
        return finish(S_OK);
    }
    // Whole lines only: a caller that reads on never meets half an object.
    if (size) {
        // Trace with the list "abcd\nefghij\n" and size 10: rfind('\n', 8) finds position 4, so
        // kept is 5 and the buffer holds "abcd\n" plus NUL, 6 bytes.
        size_t kept = 0;  // up to the last line end that leaves room for the NUL
        // A size of 1 leaves room only for the NUL, so kept stays 0.
        if (size >= 2) {
            const auto end = list.rfind('\n', size - 2);
            if (end != std::string::npos) kept = end + 1;
        }
        std::memcpy(buffer, list.data(), kept);
        buffer[kept] = '\0';
    }
    // Size 0 also ends here, with needed already set. That is how a size-only query gets its
    // answer.
    return failWith(TARQFP_E_BUFFER_TOO_SMALL,
                    "The list of " + std::to_string(list.size() + 1) + " bytes does not fit.");
}

// The three accessors only read the thread's copy; they neither call finish nor change it.
int32_t tarqfp_error_code(void) {
    return t_lastError.code;
}
const char* tarqfp_error_source(void) {
    return t_lastError.source.c_str();
}
const char* tarqfp_error_description(void) {
    return t_lastError.description.c_str();
}

}  // extern "C"
