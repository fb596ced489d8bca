/*
 * Answers per-property browsing from the list of property-to-page links that derived controls add;
 * the display-string and predefined-value queries only clear their outputs and report E_NOTIMPL.
 */
#include "platform/automation/activex_control.h"

#include <utility>

#include "platform/automation/variant.h"

namespace tarq {

HRESULT TLumoActiveXControl::MapPropertyToPage(DispId dispId, std::string* pageClassId) const {
    if (!pageClassId) return E_POINTER;
    // Links are searched in the order added, so the first link for a property wins.
    for (const TLumoAXPropertyToPageLink& link : FPropertyPageLinks) {
        if (link.PropertyDispID == dispId) {
            *pageClassId = link.PageClassId;
            return S_OK;
        }
    }
    *pageClassId = kNullClassId;
    return E_NOTIMPL;
}

HRESULT TLumoActiveXControl::GetDisplayString(DispId, std::string* text) const {
    if (!text) return E_POINTER;
    text->clear();
    return E_NOTIMPL;
}

HRESULT TLumoActiveXControl::GetPredefinedStrings(DispId, std::vector<std::string>* strings,
                                                  std::vector<std::uint32_t>* cookies) const {
    if (!strings || !cookies) return E_POINTER;
    strings->clear();
    cookies->clear();
    return E_NOTIMPL;
}

HRESULT TLumoActiveXControl::GetPredefinedValue(DispId, std::uint32_t, Variant* value) const {
    if (!value) return E_POINTER;
    *value = Variant();
    return E_NOTIMPL;
}

// Appends without checking for an existing link, so a later duplicate never changes
// MapPropertyToPage's answer.
void TLumoActiveXControl::AddPropertyPageLink(DispId dispId, std::string pageClassId) {
    FPropertyPageLinks.push_back({dispId, std::move(pageClassId)});
}

}  // namespace tarq
