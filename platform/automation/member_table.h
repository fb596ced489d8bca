#pragma once
// One declarative table per interface. Each row names a member, its dispatch id, its kind and its
// parameters; the C++ signature it is bound to supplies the types and which arguments are passed
// by reference. Late-bound calls, the C interface and the scripting client all read the same rows.
//
//   const InterfaceInfo& TarqFPDeposit::interfaceInfo() const {
//       using namespace members;
//       static const InterfaceInfo table("ITarqFPDeposit", kIid, {
//           field("Index", &TarqFPDeposit::Index),             // get + put of a stored value
//           get("AsString", &TarqFPDeposit::AsString),         // read-only
//           method("Add", 5, &X::Add, {"DepositType", "Value", opt("Quantity", 1.0)}),
//       });
//       return table;
//   }
// A row without a dispatch id takes the id of an earlier row of the same name, else the next free
// number (ids in type-library order).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/automation/automation_type.h"
#include "platform/automation/dispatchable.h"
#include "platform/automation/variant.h"

namespace tarq {

enum class ParamDir { In, InOut, Out };

struct ParamInfo {
    std::string name;
    VarType type = VarType::Empty;  // Any for VARIANT; Empty for "no result"
    std::string typeName;  // as the type library writes it: "long", "BSTR", "ITarqFPAmount"
    ParamDir dir = ParamDir::In;
    std::optional<Variant> defaultValue;   // present exactly for optional parameters
    std::optional<Record> recordTemplate;  // field names and types of a record parameter
    bool isOptional() const { return defaultValue.has_value(); }
};

// Free-form per-member data; each interface gives the bits their meaning (e.g. "quiet").
using MemberFlags = std::uint32_t;

struct MemberInfo {
    std::string name;
    DispId id = 0;
    MemberKind kind = MemberKind::Method;
    std::vector<ParamInfo> params;  // a put's value is its last parameter
    ParamInfo result;               // type Empty when the member returns nothing
    MemberFlags flags = 0;
    // Calls the bound C++ member with a complete argument list already coerced to the declared
    // types; writes by-reference values back into it.
    std::function<Variant(Dispatchable&, std::span<Variant>)> call;
};

class InterfaceInfo {
public:
    // Throws std::logic_error for a malformed table (a duplicate id and kind, one name with two
    // ids).
    InterfaceInfo(std::string_view name, std::string_view interfaceId,
                  std::initializer_list<std::vector<MemberInfo>> rows);

    const std::string& name() const { return name_; }
    const std::string& interfaceId() const { return interfaceId_; }
    const std::vector<MemberInfo>& members() const { return members_; }

    std::optional<DispId> dispIdOf(std::string_view memberName) const;
    // A get request also finds a method and a method request a get, as automation clients call
    // argument-less methods and read-only properties alike.
    const MemberInfo* find(DispId id, MemberKind kind) const;

    // Dispatch: argument count, defaults of missing optional arguments, coercion to the declared
    // types, write-back of by-reference arguments. Throws AutomationError.
    Variant invoke(Dispatchable& object, DispId id, MemberKind kind, std::span<Variant> args) const;

private:
    std::string name_;
    std::string interfaceId_;
    std::vector<MemberInfo> members_;
    std::map<std::pair<DispId, MemberKind>, std::size_t> byId_;
    std::map<std::string, DispId> byName_;  // lower-case names
};

namespace members {

inline constexpr DispId kNextId = std::numeric_limits<DispId>::min();

// A parameter as a row declares it; a plain string is a required parameter of that name.
struct Param {
    Param(const char* paramName) : name(paramName) {}
    Param(std::string paramName) : name(std::move(paramName)) {}
    // Overrides the type-library name derived from the C++ type ("TarqFPReceiptType").
    Param as(std::string typeLibraryName) const {
        Param p = *this;
        p.typeName = std::move(typeLibraryName);
        return p;
    }

    std::string name;
    std::optional<Variant> defaultValue;
    bool out = false;
    std::string typeName;
};

inline Param opt(std::string name, Variant defaultValue) {
    Param p(std::move(name));
    p.defaultValue = std::move(defaultValue);
    return p;
}
// A pure output (bound to a T& parameter); T& parameters are in/out otherwise.
inline Param out(std::string name) {
    Param p(std::move(name));
    p.out = true;
    return p;
}

namespace detail {

template <class T>
using Plain = std::remove_cvref_t<T>;
template <class T>
inline constexpr bool kByRef =
    std::is_lvalue_reference_v<T> && !std::is_const_v<std::remove_reference_t<T>>;

// The object as the class that declares the member: a base class of the object's class, or a
// sibling base holding its stored fields.
template <class C>
C& objectAs(Dispatchable& self) {
    if constexpr (std::is_base_of_v<Dispatchable, C>)
        return static_cast<C&>(self);
    else
        return dynamic_cast<C&>(self);
}

template <class F>
struct MethodTraits;
template <class C, class R, class... A>
struct MethodTraits<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct MethodTraits<R (C::*)(A...) const> : MethodTraits<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct MethodTraits<R (C::*)(A...) noexcept> : MethodTraits<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct MethodTraits<R (C::*)(A...) const noexcept> : MethodTraits<R (C::*)(A...)> {};

template <class T>
ParamInfo describeType() {
    ParamInfo info;
    if constexpr (!std::is_void_v<T>) {
        info.type = AutomationType<Plain<T>>::type;
        info.typeName = AutomationType<Plain<T>>::name();
        if constexpr (AutomationRecord<Plain<T>>)
            info.recordTemplate = Plain<T>::recordLayout().toRecord(Plain<T>{});
    }
    return info;
}

std::vector<ParamInfo> describeParams(const std::string& member, std::vector<ParamInfo> types,
                                      const std::vector<bool>& byRef,
                                      std::initializer_list<Param> specs);

template <class... A>
std::vector<ParamInfo> describeArgs(const std::string& member, std::tuple<A...>*,
                                    std::initializer_list<Param> specs) {
    return describeParams(member, {describeType<A>()...}, {kByRef<A>...}, specs);
}

template <class C, class R, class... A, class F, std::size_t... I>
Variant callBound(C& object, F fn, std::span<Variant> args, std::tuple<A...>*,
                  std::index_sequence<I...>) {
    (void)args;  // unused by members without parameters
    std::tuple<Plain<A>...> values{AutomationType<Plain<A>>::from(args[I])...};
    const auto run = [&] { return (object.*fn)(std::get<I>(values)...); };
    Variant result;
    if constexpr (std::is_void_v<R>)
        run();
    else
        result = AutomationType<Plain<R>>::to(run());
    ((kByRef<A> ? void(args[I] = AutomationType<Plain<A>>::to(std::get<I>(values))) : void()), ...);
    return result;
}

template <class F>
MemberInfo bindMethod(std::string name, DispId id, MemberKind kind, F fn,
                      std::initializer_list<Param> params, MemberFlags flags) {
    using Traits = MethodTraits<F>;
    using C = typename Traits::Class;
    using Args = typename Traits::Args;
    MemberInfo m;
    m.params = describeArgs(name, static_cast<Args*>(nullptr), params);
    m.result = describeType<typename Traits::Result>();
    m.name = std::move(name);
    m.id = id;
    m.kind = kind;
    m.flags = flags;
    m.call = [fn](Dispatchable& self, std::span<Variant> args) {
        return callBound<C, typename Traits::Result>(
            objectAs<C>(self), fn, args, static_cast<Args*>(nullptr),
            std::make_index_sequence<std::tuple_size_v<Args>>{});
    };
    return m;
}

template <class C, class M>
MemberInfo bindFieldGet(std::string name, DispId id, M C::*member, MemberFlags flags) {
    MemberInfo m;
    m.name = std::move(name);
    m.id = id;
    m.kind = MemberKind::Get;
    m.result = describeType<M>();
    m.flags = flags;
    m.call = [member](Dispatchable& self, std::span<Variant>) {
        return AutomationType<Plain<M>>::to(objectAs<C>(self).*member);
    };
    return m;
}

template <class C, class M>
MemberInfo bindFieldPut(std::string name, DispId id, M C::*member, MemberFlags flags) {
    MemberInfo m;
    m.name = std::move(name);
    m.id = id;
    m.kind = MemberKind::Put;
    m.params = {describeType<M>()};
    m.params[0].name = "Value";
    m.flags = flags;
    m.call = [member](Dispatchable& self, std::span<Variant> args) {
        objectAs<C>(self).*member = AutomationType<Plain<M>>::from(args[0]);
        return Variant();
    };
    return m;
}

}  // namespace detail

// A method: its result is the C++ return value.
template <class F>
requires std::is_member_function_pointer_v<F> std::vector<MemberInfo> method(
    std::string name, DispId id, F fn, std::initializer_list<Param> params = {},
    MemberFlags flags = 0) {
    return {detail::bindMethod(std::move(name), id, MemberKind::Method, fn, params, flags)};
}
template <class F>
requires std::is_member_function_pointer_v<F> std::vector<MemberInfo> method(
    std::string name, F fn, std::initializer_list<Param> params = {}, MemberFlags flags = 0) {
    return method(std::move(name), kNextId, fn, params, flags);
}

// A property read: a const member function (parameters are indexes) or a data member.
template <class F>
std::vector<MemberInfo> get(std::string name, DispId id, F source,
                            std::initializer_list<Param> params = {}, MemberFlags flags = 0) {
    if constexpr (std::is_member_function_pointer_v<F>)
        return {detail::bindMethod(std::move(name), id, MemberKind::Get, source, params, flags)};
    else
        return {detail::bindFieldGet(std::move(name), id, source, flags)};
}
template <class F>
requires std::is_member_pointer_v<F> std::vector<MemberInfo> get(
    std::string name, F source, std::initializer_list<Param> params = {}, MemberFlags flags = 0) {
    return get(std::move(name), kNextId, source, params, flags);
}

// A property write; the value is the last parameter, named "Value" unless the row names it.
template <class F>
requires std::is_member_function_pointer_v<F> std::vector<MemberInfo> put(
    std::string name, DispId id, F fn, std::initializer_list<Param> params = {"Value"},
    MemberFlags flags = 0) {
    return {detail::bindMethod(std::move(name), id, MemberKind::Put, fn, params, flags)};
}

// A read-write property over accessor functions.
template <class G, class P>
requires std::is_member_function_pointer_v<G> && std::is_member_function_pointer_v<P>
    std::vector<MemberInfo> property(std::string name, DispId id, G getter, P setter,
                                     MemberFlags flags = 0) {
    return {detail::bindMethod(name, id, MemberKind::Get, getter, {}, flags),
            detail::bindMethod(name, id, MemberKind::Put, setter, {"Value"}, flags)};
}
template <class G, class P>
requires std::is_member_function_pointer_v<G> && std::is_member_function_pointer_v<P>
    std::vector<MemberInfo> property(std::string name, G getter, P setter, MemberFlags flags = 0) {
    return property(std::move(name), kNextId, getter, setter, flags);
}

// A read-write property stored in a data member.
template <class C, class M>
requires(!std::is_function_v<M>) std::vector<MemberInfo> field(std::string name, DispId id,
                                                               M C::*member,
                                                               MemberFlags flags = 0) {
    return {detail::bindFieldGet(name, id, member, flags),
            detail::bindFieldPut(name, id, member, flags)};
}
template <class C, class M>
requires(!std::is_function_v<M>) std::vector<MemberInfo> field(std::string name, M C::*member,
                                                               MemberFlags flags = 0) {
    return field(std::move(name), kNextId, member, flags);
}

}  // namespace members
}  // namespace tarq
