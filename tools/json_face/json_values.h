#pragma once
// JSON values of requests and results, as tarqfp scripts and tarqfpd's request lists write them.
// Numbers with a fraction or exponent keep the text they were written with, so an amount like 0.1
// reaches a currency parameter exactly.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/automation/automation_type.h"
#include "platform/automation/member_table.h"
#include "platform/automation/variant.h"

namespace tarq::json_face {

using Json = nlohmann::json;

// Parses one JSON text; throws std::invalid_argument with the parser's message.
Json ParseJson(const std::string& text);

// The value a decimal number was written as, when `value` is one.
const std::string* DecimalText(const Json& value);

// Resolves {"ref": name} to an object; returns null for an unknown name.
using ObjectLookup = std::function<Ref<Dispatchable>(const std::string& name)>;

// A JSON argument as a variant for a parameter (null `param` when unknown): decimal numbers
// become exact currency for currency parameters and doubles elsewhere; objects other than
// {"ref": ...} become records. Throws AutomationError(DISP_E_TYPEMISMATCH) for what cannot be an
// argument.
Variant ToVariant(const Json& value, const ParamInfo* param, const ObjectLookup& objects);

// A variant as JSON: dates as ISO 8601 texts, records as objects, currency as numbers. Objects
// are handed to `nameObject`, which returns the name to write.
using ObjectNamer = std::function<std::string(const Ref<Dispatchable>&)>;
Json ToJson(const Variant& value, const ObjectNamer& nameObject);

// A value read through the control's C++ face as the JSON a "get" of that property answers, for
// callers that ask the control directly and answer in the requests' form.
template <class T>
requires(AutomationType<T>::type != VarType::Object)
Json ToJson(const T& value) {
    return ToJson(AutomationType<T>::to(value), {});
}

}  // namespace tarq::json_face
