#pragma once
// The late-bound face of an automation object: look a member up by name, call it by dispatch id
// with variant arguments. Objects only name their member table; the table does the calling.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/automation/hresult.h"
#include "platform/automation/ref_counted.h"

namespace tarq {

class Variant;
class InterfaceInfo;

using DispId = std::int32_t;
enum class MemberKind { Method, Get, Put };

class Dispatchable : public RefCounted {
public:
    virtual const InterfaceInfo& interfaceInfo() const = 0;
    // Source of the error information of failed calls; creatable classes give their program
    // identifier, others the interface name.
    virtual std::string errorSource() const;

    // Without regard to case, as GetIDsOfNames.
    std::optional<DispId> dispIdOf(std::string_view name) const;

    // Calls a member with its arguments in declared order; trailing optional arguments may be
    // left out and take their defaults, by-reference arguments are written back into args.
    // Throws AutomationError (dispatch errors and whatever the member throws).
    virtual Variant invoke(DispId id, MemberKind kind, std::span<Variant> args);
    Variant invokeByName(std::string_view name, MemberKind kind, std::span<Variant> args);
};

// The same calls as an automation client sees them: never throw, return the HRESULT and leave
// the error information of a failure in the thread's error information (cleared on entry).
// result may be null when the caller does not want it.
HRESULT callMember(Dispatchable& object, DispId id, MemberKind kind, std::span<Variant> args,
                   Variant* result) noexcept;
HRESULT callMember(Dispatchable& object, std::string_view name, MemberKind kind,
                   std::span<Variant> args, Variant* result) noexcept;

}  // namespace tarq
