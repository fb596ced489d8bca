#pragma once
// One text inside a data object, reached the way the object keeps it (UTF-8): its first
// read-write text property, the first element of a variant list or of an authorization state's
// additional data, or the text of the first item of a collection (made when the collection is
// empty). Lets a test and the spy driver pass a text
// through any object without knowing its class.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "driverlib/objects/amount.h"
#include "driverlib/objects/eft_authorization.h"
#include "driverlib/objects/option.h"
#include "driverlib/objects/variant_list.h"
#include "platform/automation/dispatchable.h"

namespace tarq::test {

struct ObjectTextSlot {
    std::function<std::string()> get;
    std::function<void(const std::string&)> put;
};

inline std::optional<ObjectTextSlot> FirstTextSlot(Dispatchable& object) {
    if (auto* list = dynamic_cast<ITarqFPVariantList*>(&object)) {
        return ObjectTextSlot{
            [list] { return list->Count() ? list->Items(0).toString() : std::string(); },
            [list](const std::string& text) {
                list->Clear();
                list->Add(Variant(text));
            }};
    }
    if (auto* status = dynamic_cast<ITarqFPEFTAuthorizationStatus*>(&object)) {
        return ObjectTextSlot{[status] {
                                  return status->AdditionalDataCount() ? status->AdditionalData(0)
                                                                       : std::string();
                              },
                              [status](const std::string& text) {
                                  status->ClearAdditionalData();
                                  status->AddAdditionalData(text);
                              }};
    }
    if (auto* amounts = dynamic_cast<ITarqFPAmounts*>(&object)) {
        if (!amounts->Count()) amounts->append();
        return FirstTextSlot(*amounts->Items(0));
    }
    if (auto* options = dynamic_cast<ITarqFPOptions*>(&object)) {
        if (!options->Count()) options->append();
        return FirstTextSlot(*options->Items(0));
    }
    for (const MemberInfo& get : object.interfaceInfo().members()) {
        if (get.kind != MemberKind::Get || !get.params.empty() ||
            get.result.type != VarType::String)
            continue;
        for (const MemberInfo& put : object.interfaceInfo().members()) {
            if (put.kind != MemberKind::Put || put.name != get.name) continue;
            Dispatchable* target = &object;
            const std::string name = get.name;
            return ObjectTextSlot{[target, name] {
                                      Variant value;
                                      std::vector<Variant> none;
                                      callMember(*target, name, MemberKind::Get, none, &value);
                                      return value.toString();
                                  },
                                  [target, name](const std::string& text) {
                                      std::vector<Variant> args{Variant(text)};
                                      callMember(*target, name, MemberKind::Put, args, nullptr);
                                  }};
        }
    }
    return std::nullopt;
}

}  // namespace tarq::test
