#pragma once
// Records cross the C interface as text: "Field=value;Field=value". A backslash in a value escapes
// the next character, so names and texts holding ';' or '\' come back as they went in.
#include <string>
#include <string_view>

#include "platform/automation/variant.h"

namespace tarq {

std::string recordToText(const Record& record);
// Fields without '=' are skipped; every value arrives as a text and is coerced by the member.
Record recordFromText(std::string_view text);

}  // namespace tarq
