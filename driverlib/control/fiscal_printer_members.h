#pragma once
// What the member table of ITarqFiscalPrinter says about each member beyond its binding.
#include <string_view>

#include "platform/automation/dispatchable.h"
#include "platform/automation/member_table.h"

namespace tarq::control_members {

// MemberInfo::flags of the control's members.
inline constexpr MemberFlags kDriverBacked = 1;  // needs a driver: "No printer driver" without
// Driver-backed, but answers without a driver: False/0/empty, or for the driver settings
// (Timeout, LogTransmission, ...) what the control keeps for the first driver.
inline constexpr MemberFlags kQuiet = 2;

// The driver operation a member reaches ("GetTimeout" for the Timeout get); empty for members
// that call none (staged records, factories, fields the driver keeps).
std::string_view DriverOperation(DispId id, MemberKind kind);

}  // namespace tarq::control_members
