#pragma once
// TLumoActiveXControl: the base of controls that a form designer edits through property pages.
// It keeps which property page edits which property (the links) and answers per-property
// browsing from them; the pages a container lists for the whole control come from the control.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/automation/dispatchable.h"
#include "platform/automation/hresult.h"

namespace tarq {

class Variant;

inline constexpr const char* kNullClassId = "{00000000-0000-0000-0000-000000000000}";

struct TLumoAXPropertyToPageLink {
    DispId PropertyDispID = 0;
    std::string PageClassId;
};

using TLumoAXPropertyToPageLinks = std::vector<TLumoAXPropertyToPageLink>;

class TLumoActiveXControl : public Dispatchable {
public:
    // --- Per-property browsing; every output is cleared first ---
    // The page of the first link for the property: S_OK; none: the null identifier and E_NOTIMPL;
    // a null output: E_POINTER.
    HRESULT MapPropertyToPage(DispId dispId, std::string* pageClassId) const;
    // The base control shows no property as text of its own and offers no value lists.
    HRESULT GetDisplayString(DispId dispId, std::string* text) const;
    HRESULT GetPredefinedStrings(DispId dispId, std::vector<std::string>* strings,
                                 std::vector<std::uint32_t>* cookies) const;
    HRESULT GetPredefinedValue(DispId dispId, std::uint32_t cookie, Variant* value) const;

    // The property pages the container lists for the control.
    virtual std::vector<std::string> PropertyPages() const { return {}; }

    const TLumoAXPropertyToPageLinks& PropertyPageLinks() const { return FPropertyPageLinks; }

protected:
    void AddPropertyPageLink(DispId dispId, std::string pageClassId);

private:
    TLumoAXPropertyToPageLinks FPropertyPageLinks;
};

}  // namespace tarq
