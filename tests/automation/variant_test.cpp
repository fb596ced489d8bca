/*
 * Checks how Variant converts between types: text to numbers, dates and booleans, rounding to
 * integers, empty and Null inputs, and failures reported as AutomationError codes. Dates are
 * compared within a tolerance. Integers too large for 32 bits are stored as doubles.
 */
#include "platform/automation/variant.h"

#include <gtest/gtest.h>

#include "platform/automation/error_info.h"

namespace tarq {
namespace {

struct Conversion {
    Variant from;
    VarType to;
    Variant expected;
};

TEST(VariantTest, CoercesLikeAutomation) {
    // Currency keeps four decimal places, so raw value 1 is 0.0001. Rounding to an integer sends
    // halves to the even neighbour: 2.5 gives 2, 3.5 gives 4, 7.5 gives 8 and -2.5 gives -2. True
    // converts to -1, and "-1" reads back as true. A Date counts days from 1899-12-30, so -1.0 is
    // the day before and 45351 is 2024-02-29. An empty Variant becomes 0, empty text or a null
    // object.
    const Conversion cases[] = {
        {"12.5", VarType::Currency, Currency::parse("12.5")},
        {" 0.0001 ", VarType::Currency, Currency::fromRaw(1)},
        {"1,25", VarType::Currency, Currency::parse("1.25")},
        {"12.5", VarType::Double, 12.5},
        {"2.5", VarType::Int32, 2},  // halves round to even
        {"3.5", VarType::Int32, 4},
        {-2.5, VarType::Int32, -2},
        {Currency::parse("-2.5"), VarType::Int32, -2},
        {Currency::parse("7.5"), VarType::Int32, 8},
        {true, VarType::Int32, -1},
        {true, VarType::Double, -1.0},
        {true, VarType::String, "True"},
        {"false", VarType::Bool, false},
        {"TRUE", VarType::Bool, true},
        {"-1", VarType::Bool, true},
        {0, VarType::Bool, false},
        {7, VarType::Currency, Currency::fromUnits(7)},
        {0.1, VarType::Currency, Currency::parse("0.1")},
        {Currency::parse("12.50"), VarType::String, "12.5"},
        {12.25, VarType::String, "12.25"},
        {-1, VarType::String, "-1"},
        {Date{-1.0}, VarType::String, "1899-12-29T00:00:00"},
        {"2024-02-29T13:45:30", VarType::Date,
         Date{45351.0 + (13 * 3600 + 45 * 60 + 30) / 86400.0}},
        {"1899-12-30", VarType::Date, Date{0.0}},
        {Variant(), VarType::Int32, 0},
        {Variant(), VarType::String, ""},
        {Variant(), VarType::Object, Variant(Ref<Dispatchable>())},
        {"x", VarType::Any, "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.toString() + " to " + std::string(varTypeName(c.to)));
        const Variant got = c.from.convertedTo(c.to);
        // Dates are fractions of a day held in a double, so they are compared within 1e-9 days
        // rather than exactly.
        if (c.to == VarType::Date)
            EXPECT_NEAR(got.toDate().days, c.expected.toDate().days, 1e-9);
        else
            EXPECT_EQ(got, c.expected);
    }
}

TEST(VariantTest, RejectsWhatCannotConvert) {
    // A fifth decimal place is refused rather than rounded, and Null converts to nothing. Values
    // outside the range of the target give DISP_E_OVERFLOW instead of a type mismatch.
    const struct {
        Variant from;
        VarType to;
        HRESULT code;
    } cases[] = {
        {"abc", VarType::Currency, DISP_E_TYPEMISMATCH},
        {"12.5x", VarType::Double, DISP_E_TYPEMISMATCH},
        {"", VarType::Int32, DISP_E_TYPEMISMATCH},
        {"maybe", VarType::Bool, DISP_E_TYPEMISMATCH},
        {"2024-02-30", VarType::Date, DISP_E_TYPEMISMATCH},
        {"0.00001", VarType::Currency, DISP_E_TYPEMISMATCH},  // refused, not rounded away
        {Variant::null(), VarType::Int32, DISP_E_TYPEMISMATCH},
        {Variant::null(), VarType::String, DISP_E_TYPEMISMATCH},
        {"text", VarType::Object, DISP_E_TYPEMISMATCH},
        {3.0e10, VarType::Int32, DISP_E_OVERFLOW},
        {1.0e300, VarType::Currency, DISP_E_OVERFLOW},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(varTypeName(c.from.type())) + " to " +
                     std::string(varTypeName(c.to)));
        try {
            (void)c.from.convertedTo(c.to);
            // Reaching this line means a conversion succeeded where it should have thrown.
            ADD_FAILURE() << "converted";
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.code(), c.code) << e.what();
        }
    }
}

TEST(VariantTest, LargeIntegersBecomeDoubles) {
    EXPECT_EQ(Variant(std::int64_t{5}).type(), VarType::Int32);
    // 2^40 does not fit in 32 bits, so it is kept as the double 1099511627776.
    EXPECT_EQ(Variant(std::int64_t{1} << 40).type(), VarType::Double);
    EXPECT_EQ(Variant(std::int64_t{1} << 40).toDouble(), 1099511627776.0);
}

TEST(VariantTest, RecordsCompareByFieldsAndFindFieldsWithoutCase) {
    const Record rates{"TarqFPTaxRates", {{"RatesUsed", 2}, {"RateA", 23.0}}};
    const Variant a(rates), b(rates);
    // The two Variants hold separate copies of the record and are equal because their fields are.
    EXPECT_EQ(a, b);
    ASSERT_NE(rates.find("ratea"), nullptr);
    EXPECT_EQ(*rates.find("ratea"), Variant(23.0));
    EXPECT_EQ(rates.find("RateB"), nullptr);
    // An empty Variant converts to a record with no fields rather than failing.
    EXPECT_EQ(Variant().toRecord().fields.size(), 0u);
}

}  // namespace
}  // namespace tarq
