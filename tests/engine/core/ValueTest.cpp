/*
 * Pins down how the variant type Value converts, copies, moves and prints what it holds. One table
 * gives the result of each scalar conversion for every kind of content, and the later tests change
 * values through setters, assignments and the writable container accessors. Those accessors can
 * change the held type, while the const ones cannot.
 */
#include "engine/core/Value.h"

#include <gtest/gtest.h>

#include <climits>

using engine::Value;
using engine::ValueMap;
using engine::ValueMapIntKey;
using engine::ValueVector;

namespace {

// One value with the results expected from its conversions; name labels the row in a failure
// message.
struct ConversionCase {
    const char* name;
    Value value;
    int asInt;
    double asDouble;
    bool asBool;
    std::string asString;
};

TEST(Value, ConversionsFollowTheHeldType)
{
    // The less obvious rows: 4000000000 wraps to -294967296 as an int, while 1e20 is held at
    // INT_MAX. Floats print seven decimals and doubles sixteen, so 3.9 shows its binary error. For
    // text, just "0" and "false" are false: "FALSE", "0.0" and even the empty text are true.
    // Containers convert to zero, false and empty text.
    const ConversionCase cases[] = {
        {"none", Value(), 0, 0, false, ""},
        {"byte", Value(static_cast<unsigned char>('A')), 65, 65, true, "A"},
        {"zero byte", Value(static_cast<unsigned char>(0)), 0, 0, false, std::string(1, '\0')},
        {"integer", Value(-42), -42, -42, true, "-42"},
        {"zero integer", Value(0), 0, 0, false, "0"},
        {"unsigned", Value(4000000000u), int(4000000000u), 4000000000.0, true, "4000000000"},
        {"float", Value(1.5f), 1, 1.5, true, "1.5000000"},
        {"double", Value(1.5), 1, 1.5, true, "1.5000000000000000"},
        {"double 3.9", Value(3.9), 3, 3.9, true, "3.8999999999999999"},
        {"double -3.9", Value(-3.9), -3, -3.9, true, "-3.8999999999999999"},
        {"zero double", Value(0.0), 0, 0, false, "0.0000000000000000"},
        {"huge double", Value(1e20), INT_MAX, 1e20, true, "100000000000000000000.0000000000000000"},
        {"true", Value(true), 1, 1, true, "true"},
        {"false", Value(false), 0, 0, false, "false"},
        {"text number", Value("12.75abc"), 12, 12.75, true, "12.75abc"},
        {"text with blanks", Value("  -7 apples"), -7, -7, true, "  -7 apples"},
        {"text word false", Value("false"), 0, 0, false, "false"},
        {"text word FALSE", Value("FALSE"), 0, 0, true, "FALSE"},
        {"text zero", Value("0"), 0, 0, false, "0"},
        {"text 0.0", Value("0.0"), 0, 0, true, "0.0"},
        {"empty text", Value(""), 0, 0, true, ""},
        {"null text", Value(static_cast<const char*>(nullptr)), 0, 0, true, ""},
        {"vector", Value(ValueVector{Value(1)}), 0, 0, false, ""},
        {"map", Value(ValueMap{{"k", Value(1)}}), 0, 0, false, ""},
        {"int-key map", Value(ValueMapIntKey{{1, Value(1)}}), 0, 0, false, ""},
    };
    for (const ConversionCase& c : cases) {
        EXPECT_EQ(c.value.asInt(), c.asInt) << c.name;
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble) << c.name;
        // There is no column for floats; the expected value is the double narrowed to float.
        EXPECT_FLOAT_EQ(c.value.asFloat(), float(c.asDouble)) << c.name;
        EXPECT_EQ(c.value.asBool(), c.asBool) << c.name;
        EXPECT_EQ(c.value.asString(), c.asString) << c.name;
    }
}

TEST(Value, TextNumbersKeepSevenDecimals)
{
    // The eighth and later decimals are dropped, not rounded, which would give 0.1234568.
    EXPECT_DOUBLE_EQ(Value("0.123456789").asDouble(), 0.1234567);
    // With a single decimal nothing is cut, so the exponent still counts.
    EXPECT_DOUBLE_EQ(Value("-2.5e3").asDouble(), -2500);
    // The cut comes before an exponent that follows seven decimals.
    EXPECT_DOUBLE_EQ(Value("1.12345678e2").asDouble(), 1.1234567);
}

TEST(Value, SettersChangeTheType)
{
    Value value("text");
    EXPECT_EQ(value.getType(), Value::Type::STRING);
    value.setInt(3);
    EXPECT_EQ(value.getType(), Value::Type::INTEGER);
    EXPECT_EQ(value.asString(), "3");
    value.setFloat(0.25f);
    EXPECT_EQ(value.getType(), Value::Type::FLOAT);
    value.setBool(false);
    EXPECT_EQ(value.getType(), Value::Type::BOOLEAN);
    value.setString("s");
    EXPECT_EQ(value.asString(), "s");
    // A null C string becomes empty text and not "none"; clear() below is what leaves no value.
    value.setCString(nullptr);
    EXPECT_EQ(value.getType(), Value::Type::STRING);
    EXPECT_EQ(value.asString(), "");
    value.clear();
    EXPECT_TRUE(value.isNull());
}

TEST(Value, CopiesAreDeepAndMovesLeaveNone)
{
    Value original(ValueMap{{"list", Value(ValueVector{Value(1), Value("two")})}});
    Value copy(original);
    // Changes a list two levels down in the copy. If the copy shared its containers, the original
    // would grow to three elements too.
    copy.asValueMap()["list"].asValueVector().push_back(Value(3));
    EXPECT_EQ(original.asValueMap().at("list").asValueVector().size(), 2u);
    EXPECT_EQ(copy.asValueMap().at("list").asValueVector().size(), 3u);

    Value moved(std::move(copy));
    // Reading a moved-from value is intended here: a move must leave it as "none", not merely in
    // some valid state.
    EXPECT_TRUE(copy.isNull());
    EXPECT_EQ(moved.getType(), Value::Type::MAP);

    Value target("old");
    target = std::move(moved);
    EXPECT_TRUE(moved.isNull());
    EXPECT_EQ(target.asValueMap().size(), 1u);

    target = original;
    EXPECT_EQ(target.asValueMap().at("list").asValueVector().at(1).asString(), "two");
    const Value& itself = target;
    // Self-assignment must not destroy the map before copying from it.
    target = itself;
    EXPECT_EQ(target.asValueMap().size(), 1u);
}

TEST(Value, AssigningAnElementToItsContainerIsSafe)
{
    Value list(ValueVector{Value("first"), Value(2)});
    // The source lives inside the target, so the assignment must secure the element before it
    // frees the old list; otherwise it would copy from destroyed memory.
    list = list.asValueVector()[0];
    EXPECT_EQ(list.asString(), "first");

    Value nested(ValueMap{{"inner", Value(ValueMap{{"x", Value(5)}})}});
    nested = nested.asValueMap()["inner"];
    EXPECT_EQ(nested.asValueMap().at("x").asInt(), 5);

    Value movedFrom(ValueVector{Value(ValueVector{Value(7)})});
    // The same rule for moves: the inner list has to be taken out before the outer one that owns
    // it is destroyed.
    movedFrom = std::move(movedFrom.asValueVector()[0]);
    EXPECT_EQ(movedFrom.asValueVector().at(0).asInt(), 7);
}

TEST(Value, ContainerAccessors)
{
    // A const value cannot turn into a container, so the accessors give an empty one when the type
    // does not match.
    const Value none;
    EXPECT_TRUE(none.asValueVector().empty());
    EXPECT_TRUE(none.asValueMap().empty());
    EXPECT_TRUE(none.asIntKeyMap().empty());

    Value writable(5);
    // The writable accessor replaces the integer 5 by an empty int-key map, which then takes the
    // entry.
    writable.asIntKeyMap()[3] = Value("three");
    EXPECT_EQ(writable.getType(), Value::Type::INT_KEY_MAP);
    EXPECT_EQ(writable.asIntKeyMap().at(3).asString(), "three");
    // A container of the held kind is kept.
    writable.asIntKeyMap()[4] = Value(4);
    EXPECT_EQ(writable.asIntKeyMap().size(), 2u);
}

TEST(Value, DescribeWritesNestedContainersWithTabs)
{
    EXPECT_EQ(Value(7).describe(), "\n7\n");
    Value list(ValueVector{Value(1), Value(ValueVector{Value(true)}), Value(ValueMap{{"k", Value("v")}})});
    // A nested container starts on a new line, one tab deeper than its parent. Lists show indices
    // in square brackets and maps show keys in braces. Each map here has one entry, so the text
    // does not depend on iteration order.
    EXPECT_EQ(list.describe(),
              "\n[\n"
              "\t0: 1\n"
              "\t1: \n\t[\n\t\t0: true\n\t]\n"
              "\t2: \n\t{\n\t\tk: v\n\t}\n"
              "]\n");
    // A "none" value prints as nothing after its key.
    EXPECT_EQ(Value(ValueMapIntKey{{9, Value()}}).describe(), "\n{\n\t9: \n}\n");
}

}  // namespace
