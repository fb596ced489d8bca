/*
 * Gives Dispatchable its default lookup and dispatch by handing each call to the object's
 * InterfaceInfo table, and wraps both in the noexcept callMember functions that automation clients
 * use. guarded clears the thread's error information, runs the call, and on any exception lets
 * hresultFromCurrentException record the error information and choose the failure code.
 */
#include "platform/automation/dispatchable.h"

#include "platform/automation/error_info.h"
#include "platform/automation/member_table.h"
#include "platform/automation/variant.h"

namespace tarq {
namespace {

template <class Call>
HRESULT guarded(Dispatchable& object, Call call) noexcept {
    // Clearing on entry means that error information read after a successful call cannot come from
    // an earlier failure.
    clearErrorInfo();
    try {
        call();
        return S_OK;
    } catch (...) {
        try {
            // This must run inside the catch block, as hresultFromCurrentException rethrows the
            // exception being handled to classify it; the source comes from the virtual
            // errorSource.
            return hresultFromCurrentException(object.errorSource(),
                                               object.interfaceInfo().interfaceId());
        } catch (...) {
            return E_OUTOFMEMORY;  // no memory left even for the error text
        }
    }
}

}  // namespace

std::string Dispatchable::errorSource() const {
    return interfaceInfo().name();
}

std::optional<DispId> Dispatchable::dispIdOf(std::string_view name) const {
    return interfaceInfo().dispIdOf(name);
}

Variant Dispatchable::invoke(DispId id, MemberKind kind, std::span<Variant> args) {
    return interfaceInfo().invoke(*this, id, kind, args);
}

Variant Dispatchable::invokeByName(std::string_view name, MemberKind kind,
                                   std::span<Variant> args) {
    const auto id = dispIdOf(name);
    // dispIdOf finds no id when the table has no row of that name, which is reported as
    // DISP_E_UNKNOWNNAME before any dispatch.
    if (!id)
        throw AutomationError(DISP_E_UNKNOWNNAME,
                              interfaceInfo().name() + " has no member " + std::string(name) + ".");
    return invoke(*id, kind, args);
}

HRESULT callMember(Dispatchable& object, DispId id, MemberKind kind, std::span<Variant> args,
                   Variant* result) noexcept {
    return guarded(object, [&] {
        Variant value = object.invoke(id, kind, args);
        // The caller's result is written only after invoke returns, so on failure it keeps its
        // earlier value.
        if (result) *result = std::move(value);
    });
}

HRESULT callMember(Dispatchable& object, std::string_view name, MemberKind kind,
                   std::span<Variant> args, Variant* result) noexcept {
    return guarded(object, [&] {
        Variant value = object.invokeByName(name, kind, args);
        if (result) *result = std::move(value);
    });
}

}  // namespace tarq
