/*
 * Builds and uses the per-interface member tables. describeParams merges the parameter specs of a
 * row with the types taken from the bound C++ signature and rejects inconsistent rows at table
 * construction. The InterfaceInfo constructor assigns dispatch ids and indexes members by id and
 * kind and by lower-case name. invoke finds the member, checks the argument count, fills in
 * defaults, coerces arguments, calls the bound function and writes by-reference values back to the
 * caller's arguments.
 */
#include "platform/automation/member_table.h"

#include <algorithm>

#include "platform/automation/error_info.h"
#include "platform/text.h"

namespace tarq {
namespace {

std::string kindText(MemberKind kind) {
    switch (kind) {
        case MemberKind::Method:
            return "method";
        case MemberKind::Get:
            return "property get";
        case MemberKind::Put:
            return "property put";
    }
    // Reached only for a value outside the three enumerators.
    return "member";
}

}  // namespace

namespace members::detail {

std::vector<ParamInfo> describeParams(const std::string& member, std::vector<ParamInfo> types,
                                      const std::vector<bool>& byRef,
                                      std::initializer_list<Param> specs) {
    // A mismatch is a bug in the table, so it surfaces as std::logic_error when the table is
    // built, not as an automation error at call time.
    if (specs.size() != types.size())
        throw std::logic_error("member table: " + member + " declares " +
                               std::to_string(specs.size()) + " parameters, its function takes " +
                               std::to_string(types.size()));
    std::size_t i = 0;
    for (const Param& spec : specs) {
        ParamInfo& p = types[i];
        p.name = spec.name;
        // A row's type-library name overrides the one derived from the C++ type only when given.
        if (!spec.typeName.empty()) p.typeName = spec.typeName;
        // An out parameter must be bound to a non-const lvalue reference, since its value is
        // returned through write-back.
        if (spec.out && !byRef[i])
            throw std::logic_error("member table: out parameter " + spec.name + " of " + member +
                                   " is not bound to a reference");
        // Out comes from the row; otherwise a non-const reference makes the parameter InOut and
        // anything else In.
        p.dir = spec.out ? ParamDir::Out : byRef[i] ? ParamDir::InOut : ParamDir::In;
        if (spec.defaultValue) {
            try {
                // The default is converted to the parameter type once, when the table is built, so
                // invoke only copies it; a default that cannot be converted becomes a logic_error.
                p.defaultValue = spec.defaultValue->convertedTo(p.type);
            } catch (const AutomationError& e) {
                throw std::logic_error("member table: default of " + spec.name + " of " + member +
                                       ": " + e.what());
            }
        }
        ++i;
    }
    return types;
}

}  // namespace members::detail

InterfaceInfo::InterfaceInfo(std::string_view name, std::string_view interfaceId,
                             std::initializer_list<std::vector<MemberInfo>> rows)
    : name_(name), interfaceId_(interfaceId) {
    // Starting at zero gives the first unnumbered row id 1 when no earlier row has a higher id.
    DispId highest = 0;
    for (const auto& row : rows) {
        for (MemberInfo member : row) {
            const std::string key = lowerName(member.name);
            const auto known = byName_.find(key);
            // With rows Add at 5 then AsString unnumbered, AsString gets 6; the put row of a field
            // reuses the id its get row received just before.
            if (member.id == members::kNextId)
                member.id = known != byName_.end() ? known->second : highest + 1;
            if (known != byName_.end() && known->second != member.id)
                throw std::logic_error("member table " + name_ + ": " + member.name +
                                       " has two dispatch ids");
            // The key is id and kind together, so a get and a put may share an id but two gets may
            // not.
            if (!byId_.emplace(std::pair(member.id, member.kind), members_.size()).second)
                throw std::logic_error("member table " + name_ + ": dispatch id " +
                                       std::to_string(member.id) + " declared twice as " +
                                       kindText(member.kind));
            // emplace leaves an existing name mapping as it is, which the check above has already
            // shown to be the same id.
            byName_.emplace(key, member.id);
            highest = std::max(highest, member.id);
            members_.push_back(std::move(member));
        }
    }
}

std::optional<DispId> InterfaceInfo::dispIdOf(std::string_view memberName) const {
    const auto it = byName_.find(lowerName(memberName));
    if (it == byName_.end()) return std::nullopt;
    return it->second;
}

const MemberInfo* InterfaceInfo::find(DispId id, MemberKind kind) const {
    auto it = byId_.find({id, kind});
    // A Get request falls back to a Method row and a Method request to a Get row; a Put request
    // has no fallback.
    if (it == byId_.end() && kind != MemberKind::Put)
        it = byId_.find({id, kind == MemberKind::Get ? MemberKind::Method : MemberKind::Get});
    return it == byId_.end() ? nullptr : &members_[it->second];
}

Variant InterfaceInfo::invoke(Dispatchable& object, DispId id, MemberKind kind,
                              std::span<Variant> args) const {
    const MemberInfo* member = find(id, kind);
    if (!member)
        throw AutomationError(
            DISP_E_MEMBERNOTFOUND,
            name_ + " has no " + kindText(kind) + " with dispatch id " + std::to_string(id) + ".");
    const auto& params = member->params;
    // More arguments than parameters fail here; fewer are allowed, with the rest filled from
    // defaults below.
    if (args.size() > params.size())
        throw AutomationError(DISP_E_BADPARAMCOUNT,
                              member->name + " takes " + std::to_string(params.size()) +
                                  " arguments, " + std::to_string(args.size()) + " given.");

    std::vector<Variant> full(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
        const ParamInfo& p = params[i];
        if (i >= args.size()) {
            if (!p.isOptional())
                throw AutomationError(
                    DISP_E_PARAMNOTOPTIONAL,
                    "Argument " + p.name + " of " + member->name + " is not optional.");
            // A missing trailing argument takes the default already converted to the parameter
            // type.
            full[i] = *p.defaultValue;
        } else if (p.dir != ParamDir::Out) {
            try {
                full[i] = args[i].convertedTo(p.type);
            } catch (const AutomationError& e) {
                // The coercion failure keeps its code, and its message is prefixed with the
                // argument and member names.
                throw AutomationError(
                    e.code(), "Argument " + p.name + " of " + member->name + ": " + e.what());
            }
        }
    }

    Variant result = member->call(object, full);
    // Only arguments the caller supplied are written back; defaults filled in past args.size() are
    // dropped.
    for (std::size_t i = 0; i < args.size(); ++i)
        if (params[i].dir != ParamDir::In) args[i] = std::move(full[i]);
    return result;
}

}  // namespace tarq
