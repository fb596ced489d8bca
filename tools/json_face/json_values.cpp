/*
 * Turns request JSON into automation variants, and results back into JSON. ParseJson runs the
 * library's SAX parser through DecimalKeepingBuilder, which rebuilds the tree but swaps each
 * number with a fraction or exponent for a one-member marker object holding its text. ToVariant
 * spots that marker through DecimalText and makes an exact Currency for currency parameters or a
 * double elsewhere, walking records with the parameter's record template. Syntax and depth errors
 * surface as std::invalid_argument, argument type errors as AutomationError.
 */
#include "tools/json_face/json_values.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#include "platform/automation/error_info.h"

namespace tarq::json_face {
namespace {

// Key of the one-member object that stands for a decimal number; no script can write it.
const std::string kDecimalKey = std::string("\x01") + "decimal";

// Requests are a few levels deep; deeper input is refused before anything walks it recursively.
constexpr std::size_t kMaxDepth = 64;

// Builds the document like the library's own parser, but keeps decimal numbers as text.
class DecimalKeepingBuilder : public nlohmann::json_sax<Json> {
public:
    explicit DecimalKeepingBuilder(Json& root) : root_(root) {}

    bool null() override { return add(nullptr); }
    bool boolean(bool v) override { return add(v); }
    bool number_integer(number_integer_t v) override { return add(v); }
    bool number_unsigned(number_unsigned_t v) override { return add(v); }
    // The parsed double is dropped, and the text as written, such as "0.10", is kept under
    // kDecimalKey with its exact digits.
    bool number_float(number_float_t, const string_t& text) override {
        return add(Json{{kDecimalKey, text}});
    }
    bool string(string_t& v) override { return add(v); }
    bool binary(binary_t& v) override { return add(Json::binary(v)); }
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool key(string_t& k) override {
        key_ = k;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_array() override { return close(); }
    // Throwing rather than returning false gives syntax errors the same exception type as the
    // depth limit, with the byte offset in front.
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        throw std::invalid_argument("at byte " + std::to_string(position) + ": " + e.what());
    }

private:
    // Puts a value at the parse position: as the root when no container is open, appended to an
    // open array, or under the last key in an open object, where a repeated key overwrites the
    // earlier value. The returned pointer stays valid while the container is on the stack, because
    // nothing is added to its parent until it closes.
    Json* place(Json value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        Json& slot = parent[key_];
        slot = std::move(value);
        return &slot;
    }
    bool add(Json value) {
        place(std::move(value));
        return true;
    }
    // With 64 containers already open, the 65th throws before it is placed, so the tree never gets
    // deeper than kMaxDepth.
    bool open(Json container) {
        if (stack_.size() >= kMaxDepth)
            throw std::invalid_argument("nesting deeper than " + std::to_string(kMaxDepth) +
                                        " levels");
        stack_.push_back(place(std::move(container)));
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Json*> stack_;
    std::string key_;
};

[[noreturn]] void mismatch(const std::string& what) {
    throw AutomationError(DISP_E_TYPEMISMATCH, what);
}

// The whole text must parse, so a value beyond double range such as "1e999", or one with trailing
// characters, becomes a type mismatch.
double decimalAsDouble(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        mismatch("Number out of range: " + text + ".");
    return value;
}

}  // namespace

Json ParseJson(const std::string& text) {
    Json root;
    DecimalKeepingBuilder builder(root);
    Json::sax_parse(text, &builder);
    return root;
}

// Only the exact marker shape counts: one member, keyed kDecimalKey, holding a string. The pointer
// points into `value`.
const std::string* DecimalText(const Json& value) {
    if (!value.is_object() || value.size() != 1) return nullptr;
    const auto it = value.find(kDecimalKey);
    return it != value.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

Variant ToVariant(const Json& value, const ParamInfo* param, const ObjectLookup& objects) {
    // A decimal such as 0.1 becomes an exact Currency only when the parameter is known to be
    // currency. Without parameter info it becomes a double.
    if (const std::string* decimal = DecimalText(value)) {
        if (param && param->type == VarType::Currency) {
            const auto amount = Currency::tryParse(*decimal);
            if (!amount) mismatch("Not an amount with at most four decimals: " + *decimal + ".");
            return *amount;
        }
        return decimalAsDouble(*decimal);
    }
    if (value.is_null()) return {};
    if (value.is_boolean()) return value.get<bool>();
    // Unsigned first: every unsigned number is also an "integer", and beyond the signed range
    // reading it as signed would wrap it into another number.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_string()) return value.get<std::string>();
    if (value.is_object()) {
        // Only an object whose sole member is "ref" names an object, so {"ref": "a", "x": 1} is
        // read as a record.
        if (value.size() == 1 && value.contains("ref")) {
            const Json& name = value["ref"];
            if (!name.is_string()) mismatch("\"ref\" takes an object name.");
            Ref<Dispatchable> object = objects(name.get<std::string>());
            if (!object) mismatch("No object named " + name.get<std::string>() + ".");
            return object;
        }
        Record record;
        if (param && param->recordTemplate) record.typeName = param->recordTemplate->typeName;
        // Each field takes the type of the template field with the same key, so nested amounts
        // stay exact. Keys the template lacks get Any.
        for (const auto& [key, field] : value.items()) {
            const Variant* like =
                param && param->recordTemplate ? param->recordTemplate->find(key) : nullptr;
            ParamInfo fieldType;
            fieldType.type = like ? like->type() : VarType::Any;
            record.fields.emplace_back(key, ToVariant(field, &fieldType, objects));
        }
        return record;
    }
    mismatch("Arrays cannot be arguments.");
}

// Currency is written as a JSON double, and records become objects by recursion with the same
// namer.
Json ToJson(const Variant& value, const ObjectNamer& nameObject) {
    switch (value.type()) {
        case VarType::Empty:
        case VarType::Null:
        case VarType::Any:
            return nullptr;
        case VarType::Bool:
            return value.toBool();
        case VarType::Int32:
            return value.toInt32();
        case VarType::Double:
            return value.toDouble();
        case VarType::Currency:
            return value.toCurrency().toDouble();
        case VarType::Date:
        case VarType::String:
            return value.toString();
        case VarType::Object:
            return Json{{"object", nameObject(value.toObject())}};
        case VarType::Record: {
            Json fields = Json::object();
            for (const auto& [name, field] : value.toRecord().fields)
                fields[name] = ToJson(field, nameObject);
            return fields;
        }
    }
    return nullptr;
}

}  // namespace tarq::json_face
