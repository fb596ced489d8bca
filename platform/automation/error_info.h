#pragma once
// Errors of the automation boundary: the error object (result code, source, description) that
// members throw, and the per-thread error information a client reads after a failed call.
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/automation/hresult.h"

namespace tarq {

struct ErrorInfo {
    HRESULT code = E_FAIL;
    std::string source;       // program identifier or component that raised the error
    std::string description;  // UTF-8, shown to the user
    std::string interfaceId;  // GUID text of the interface that failed, may be empty
    bool operator==(const ErrorInfo&) const = default;
};

class AutomationError : public std::runtime_error {
public:
    // An empty description takes the system's text for the code.
    explicit AutomationError(HRESULT code, const std::string& description = {},
                             std::string source = {});

    HRESULT code() const { return code_; }
    const std::string& source() const { return source_; }
    std::string description() const { return what(); }

private:
    HRESULT code_;
    std::string source_;
};

// The calling thread's error information, as SetErrorInfo/GetErrorInfo keep it. Reading does not
// clear it; every late-bound call clears it on entry.
void setErrorInfo(ErrorInfo info);
void clearErrorInfo();
std::optional<ErrorInfo> getErrorInfo();

// Turns the exception being handled (call only inside a catch block) into a failed HRESULT and
// sets the thread's error information: an AutomationError keeps its own failure code, memory
// exhaustion gives E_OUTOFMEMORY, anything else E_UNEXPECTED; the description is the message.
// An error without a source takes defaultSource.
HRESULT hresultFromCurrentException(const std::string& defaultSource,
                                    const std::string& interfaceId = {});

}  // namespace tarq
