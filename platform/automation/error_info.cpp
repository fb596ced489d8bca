/*
 * Holds each thread's last error information in a thread-local optional that setErrorInfo,
 * clearErrorInfo and getErrorInfo read and write. AutomationError carries a code and source, and
 * its message falls back to the table text for the code when no description is given.
 * hresultFromCurrentException rethrows the exception being handled, sorts it into a failure code
 * and description, stores the result as the thread's error information and returns the code.
 */
#include "platform/automation/error_info.h"

#include <cstdio>
#include <new>

namespace tarq {
namespace {

// Each thread sees its own value; nullopt means no error information is set.
thread_local std::optional<ErrorInfo> t_errorInfo;

std::string messageFor(HRESULT code, const std::string& description) {
    // An empty description becomes the table text, so what() is never empty for a code found in
    // the table.
    return description.empty() ? hresultMessage(code) : description;
}

}  // namespace

std::string hresultMessage(HRESULT hr) {
    struct Entry {
        HRESULT code;
        const char* text;
    };
    static constexpr Entry kMessages[] = {
        {S_OK, "The operation completed successfully."},
        {E_NOTIMPL, "Not implemented."},
        {E_NOINTERFACE, "No such interface supported."},
        {E_POINTER, "Invalid pointer."},
        {E_ABORT, "Operation aborted."},
        {E_FAIL, "Unspecified error."},
        {E_UNEXPECTED, "Catastrophic failure."},
        {E_OUTOFMEMORY, "Not enough memory resources are available to complete this operation."},
        {E_INVALIDARG, "The parameter is incorrect."},
        {DISP_E_UNKNOWNINTERFACE, "Unknown interface."},
        {DISP_E_MEMBERNOTFOUND, "Member not found."},
        {DISP_E_PARAMNOTFOUND, "Parameter not found."},
        {DISP_E_TYPEMISMATCH, "Type mismatch."},
        {DISP_E_UNKNOWNNAME, "Unknown name."},
        {DISP_E_BADVARTYPE, "Bad variable type."},
        {DISP_E_EXCEPTION, "Exception occurred."},
        {DISP_E_OVERFLOW, "Out of present range."},
        {DISP_E_BADINDEX, "Invalid index."},
        {DISP_E_BADPARAMCOUNT, "Invalid number of parameters."},
        {DISP_E_PARAMNOTOPTIONAL, "Parameter not optional."},
        {CLASS_E_NOAGGREGATION, "Class does not support aggregation."},
        {CLASS_E_CLASSNOTAVAILABLE, "ClassFactory cannot supply requested class."},
        {REGDB_E_CLASSNOTREG, "Class not registered."},
        {SELFREG_E_TYPELIB, "Failed to register the type library."},
        {SELFREG_E_CLASS, "Failed to register the class."},
        {MK_E_UNAVAILABLE, "Operation unavailable."},
        {CO_E_CLASSSTRING, "Invalid class string."},
    };
    // A linear search over the table; codes not listed fall through to the numeric form.
    for (const auto& entry : kMessages)
        if (entry.code == hr) return entry.text;
    char text[32];
    // The buffer fits "Error 0x" plus eight hex digits, the period and the terminator in 18 bytes;
    // -1 is cast to unsigned and prints as "Error 0xFFFFFFFF.".
    std::snprintf(text, sizeof text, "Error 0x%08X.", static_cast<unsigned>(hr));
    return text;
}

AutomationError::AutomationError(HRESULT code, const std::string& description, std::string source)
    : std::runtime_error(messageFor(code, description)), code_(code), source_(std::move(source)) {}

void setErrorInfo(ErrorInfo info) {
    t_errorInfo = std::move(info);
}
void clearErrorInfo() {
    t_errorInfo.reset();
}
std::optional<ErrorInfo> getErrorInfo() {
    return t_errorInfo;
}

HRESULT hresultFromCurrentException(const std::string& defaultSource,
                                    const std::string& interfaceId) {
    ErrorInfo info;
    info.source = defaultSource;
    info.interfaceId = interfaceId;
    try {
        // Rethrowing with no exception being handled calls std::terminate, which is why callers
        // must be inside a catch block.
        throw;
    } catch (const AutomationError& e) {
        // A success code in an error object would report a failure as success.
        info.code = failed(e.code()) ? e.code() : E_UNEXPECTED;
        // A source set on the error overrides the default; an empty one keeps defaultSource.
        if (!e.source().empty()) info.source = e.source();
        info.description = e.what();
    } catch (const std::bad_alloc&) {
        info.code = E_OUTOFMEMORY;
        info.description = hresultMessage(E_OUTOFMEMORY);
    } catch (const std::exception& e) {
        info.code = E_UNEXPECTED;
        info.description = e.what();
    } catch (...) {
        info.code = E_UNEXPECTED;
        info.description = hresultMessage(E_UNEXPECTED);
    }
    // The code is read before info is moved into the thread-local slot.
    const HRESULT code = info.code;
    setErrorInfo(std::move(info));
    return code;
}

}  // namespace tarq
