/*
 * Implements a tagged value: m_type says which member of the m_field union is live, and for texts
 * and containers that member is an owning heap pointer. Payloads are allocated and deleted only in
 * reset, which setters, writable getters, copy assignment and clear go through; moves hand the
 * pointer over instead. Reading converts by kind, with most numeric conversions meeting in
 * asDouble. The describe functions walk nested containers recursively to build a text dump.
 */
#include "engine/core/Value.h"

#include "engine/core/Utils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <utility>

namespace engine {

// The const container getters return references to the empty containers here, so these have to
// outlive every such reference.
const Value ValueNull;
const ValueVector ValueVectorNull;
const ValueMap ValueMapNull;
const ValueMapIntKey ValueMapIntKeyNull;

namespace {

// Truncation toward zero; values outside the int range saturate and NaN
// gives 0, where a plain cast would be undefined.
int truncateToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}

// The leading decimal integer of a text, as the C library reads it.
int leadingInt(const std::string& text)
{
    long v = strtol(text.c_str(), nullptr, 10);
    // Matters where long is wider than int: "3000000000" gives INT_MAX. With a 32-bit long, strtol
    // has already saturated.
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return int(v);
}

std::string fixed(double v, int decimals)
{
    // The widest double in fixed notation has 309 digits before the point.
    char buffer[400];
    int n = snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    if (n < 0)
        return std::string();
    // snprintf returns the length it wanted, not what it wrote, so the count is capped at what the
    // buffer can hold.
    return std::string(buffer, std::min(size_t(n), sizeof buffer - 1));
}

void appendTabs(std::string& out, int depth) { out.append(size_t(depth), '\t'); }

// Declared ahead because describeMap and describeInto call each other for nested containers.
void describeInto(const Value& value, int depth, std::string& out);

template <class Map>
void describeMap(const Map& map, int depth, std::string& out)
{
    // A nested container follows "key: " and so starts on a line of its own; at depth 0 describe
    // has already written the newline.
    if (depth > 0)
        out += '\n';
    appendTabs(out, depth);
    out += "{\n";
    // The maps are unordered, so entries come out in no fixed order and two equal maps may give
    // different dumps.
    for (const auto& entry : map) {
        appendTabs(out, depth + 1);
        // Has to be decided at compile time, since std::to_string does not accept the text keys of
        // the other map type.
        if constexpr (std::is_same<typename Map::key_type, int>::value)
            out += std::to_string(entry.first);
        else
            out += entry.first;
        out += ": ";
        describeInto(entry.second, depth + 1, out);
    }
    appendTabs(out, depth);
    out += "}\n";
}

void describeInto(const Value& value, int depth, std::string& out)
{
    switch (value.getType()) {
    case Value::Type::VECTOR: {
        if (depth > 0)
            out += '\n';
        appendTabs(out, depth);
        out += "[\n";
        // value is const, so this picks the reading overload, which cannot change the value being
        // described.
        const ValueVector& vector = value.asValueVector();
        for (size_t i = 0; i < vector.size(); ++i) {
            appendTabs(out, depth + 1);
            out += std::to_string(i);
            out += ": ";
            describeInto(vector[i], depth + 1, out);
        }
        appendTabs(out, depth);
        out += "]\n";
        break;
    }
    case Value::Type::MAP:
        describeMap(value.asValueMap(), depth, out);
        break;
    case Value::Type::INT_KEY_MAP:
        describeMap(value.asIntKeyMap(), depth, out);
        break;
    default:
        out += value.asString();
        out += '\n';
        break;
    }
}

}  // namespace

// Like the other converting constructors, this delegates to Value() first: reset looks at m_type
// to decide what to delete, so the type must already be NONE.
Value::Value(unsigned char v) : Value()
{
    reset(Type::BYTE);
    m_field.byteVal = v;
}

Value::Value(int v) : Value() { setInt(v); }

Value::Value(unsigned int v) : Value()
{
    reset(Type::UNSIGNED);
    m_field.unsignedVal = v;
}

Value::Value(float v) : Value() { setFloat(v); }

Value::Value(double v) : Value()
{
    reset(Type::DOUBLE);
    m_field.doubleVal = v;
}

Value::Value(bool v) : Value() { setBool(v); }
Value::Value(const char* v) : Value() { setCString(v); }
Value::Value(const std::string& v) : Value() { setString(v); }
// The writable getter makes an empty container of the right kind, and the assignment then fills
// it.
Value::Value(const ValueVector& v) : Value() { asValueVector() = v; }
Value::Value(ValueVector&& v) : Value() { asValueVector() = std::move(v); }
Value::Value(const ValueMap& v) : Value() { asValueMap() = v; }
Value::Value(ValueMap&& v) : Value() { asValueMap() = std::move(v); }
Value::Value(const ValueMapIntKey& v) : Value() { asIntKeyMap() = v; }
Value::Value(ValueMapIntKey&& v) : Value() { asIntKeyMap() = std::move(v); }
// The new value is NONE when the assignment runs, so operator= goes straight to its switch and
// does not make another copy through this constructor.
Value::Value(const Value& other) : Value() { *this = other; }

Value::Value(Value&& other) noexcept : m_field(other.m_field), m_type(other.m_type)
{
    // The source must give up the pointer, or both destructors would delete the same payload.
    other.m_field = {};
    other.m_type = Type::NONE;
}

Value::~Value() { clear(); }

Value& Value::operator=(const Value& other)
{
    if (this == &other)
        return *this;
    // True for VECTOR, MAP and INT_KEY_MAP, so the container kinds must stay last in the enum. An
    // example is assigning a vector value's own element 0 to that value.
    if (m_type >= Type::VECTOR) {
        // The source may live inside the container this value is about to
        // drop or overwrite: copy it out first.
        Value copy(other);
        return *this = std::move(copy);
    }
    // Afterwards the kinds match and a text or container pointer is allocated, so the cases below
    // can assign through it. This makes a deep copy; the two values share nothing.
    reset(other.m_type);
    switch (other.m_type) {
    case Type::STRING:
        *m_field.strVal = *other.m_field.strVal;
        break;
    case Type::VECTOR:
        *m_field.vectorVal = *other.m_field.vectorVal;
        break;
    case Type::MAP:
        *m_field.mapVal = *other.m_field.mapVal;
        break;
    case Type::INT_KEY_MAP:
        *m_field.intKeyMapVal = *other.m_field.intKeyMapVal;
        break;
    default:
        m_field = other.m_field;
        break;
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept
{
    if (this != &other) {
        // Take the payload before clearing: the source may be an element of
        // a container this value holds.
        auto field = std::exchange(other.m_field, {});
        Type type = std::exchange(other.m_type, Type::NONE);
        // If the source sat inside the old container it is destroyed here, but it is already NONE
        // and frees nothing.
        clear();
        m_field = field;
        m_type = type;
    }
    return *this;
}

void Value::setInt(int v)
{
    reset(Type::INTEGER);
    m_field.intVal = v;
}

void Value::setFloat(float v)
{
    reset(Type::FLOAT);
    m_field.floatVal = v;
}

void Value::setBool(bool v)
{
    reset(Type::BOOLEAN);
    m_field.boolVal = v;
}

void Value::setString(const std::string& v)
{
    reset(Type::STRING);
    *m_field.strVal = v;
}

void Value::setCString(const char* v)
{
    reset(Type::STRING);
    if (v)
        *m_field.strVal = v;
    else
        m_field.strVal->clear();
}

int Value::asInt() const
{
    switch (m_type) {
    case Type::UNSIGNED:
        // Wraps instead of saturating: 4294967295 gives -1, where the route through truncateToInt
        // would give INT_MAX.
        return int(m_field.unsignedVal);
    case Type::STRING:
        // Read as an integer and not through asDouble, so "1e3" gives 1 here but 1000 from
        // asDouble.
        return leadingInt(*m_field.strVal);
    default:
        // Every other kind is exact as a double.
        return truncateToInt(asDouble());
    }
}

float Value::asFloat() const { return float(asDouble()); }

double Value::asDouble() const
{
    switch (m_type) {
    case Type::BYTE:
        return m_field.byteVal;
    case Type::INTEGER:
        return m_field.intVal;
    case Type::UNSIGNED:
        return m_field.unsignedVal;
    case Type::FLOAT:
        return m_field.floatVal;
    case Type::DOUBLE:
        return m_field.doubleVal;
    case Type::BOOLEAN:
        return m_field.boolVal ? 1 : 0;
    case Type::STRING:
        return utils::parseFloatLimited(m_field.strVal->c_str());
    default:
        return 0;
    }
}

bool Value::asBool() const
{
    switch (m_type) {
    case Type::BYTE:
        return m_field.byteVal != 0;
    case Type::INTEGER:
        return m_field.intVal != 0;
    case Type::UNSIGNED:
        return m_field.unsignedVal != 0;
    case Type::FLOAT:
        return m_field.floatVal != 0.0f;
    case Type::DOUBLE:
        return m_field.doubleVal != 0.0;
    case Type::BOOLEAN:
        return m_field.boolVal;
    case Type::STRING:
        // Only these two exact texts are false; "False", "0.0" and the empty text all count as
        // true.
        return *m_field.strVal != "0" && *m_field.strVal != "false";
    default:
        return false;
    }
}

std::string Value::asString() const
{
    switch (m_type) {
    case Type::BYTE:
        // Gives the character itself and not its number: 65 becomes "A".
        return std::string(1, char(m_field.byteVal));
    case Type::INTEGER:
        return std::to_string(m_field.intVal);
    case Type::UNSIGNED:
        return std::to_string(m_field.unsignedVal);
    case Type::FLOAT:
        return fixed(m_field.floatVal, 7);
    case Type::DOUBLE:
        return fixed(m_field.doubleVal, 16);
    case Type::BOOLEAN:
        return m_field.boolVal ? "true" : "false";
    case Type::STRING:
        return *m_field.strVal;
    default:
        return std::string();
    }
}

const ValueVector& Value::asValueVector() const
{
    return m_type == Type::VECTOR ? *m_field.vectorVal : ValueVectorNull;
}

const ValueMap& Value::asValueMap() const { return m_type == Type::MAP ? *m_field.mapVal : ValueMapNull; }

const ValueMapIntKey& Value::asIntKeyMap() const
{
    return m_type == Type::INT_KEY_MAP ? *m_field.intKeyMapVal : ValueMapIntKeyNull;
}

// On a value of another kind this discards the payload, even if the caller only means to look.
// Read through a const reference to get the const overload, which leaves the value alone.
ValueVector& Value::asValueVector()
{
    reset(Type::VECTOR);
    return *m_field.vectorVal;
}

ValueMap& Value::asValueMap()
{
    reset(Type::MAP);
    return *m_field.mapVal;
}

ValueMapIntKey& Value::asIntKeyMap()
{
    reset(Type::INT_KEY_MAP);
    return *m_field.intKeyMapVal;
}

void Value::clear() { reset(Type::NONE); }

// A vector holding the integer 5 gives an empty line, "[", a tab with "0: 5", and "]", each ended
// by a newline.
std::string Value::describe() const
{
    std::string out = "\n";
    describeInto(*this, 0, out);
    return out;
}

void Value::reset(Type type)
{
    // Keeping the payload when the kind is unchanged is what lets the writable getters return a
    // filled container with its contents intact.
    if (m_type == type)
        return;
    // Deleting a container destroys its elements, whose destructors come back here for their own
    // payloads. References taken from the old payload dangle afterwards.
    switch (m_type) {
    case Type::STRING:
        delete m_field.strVal;
        break;
    case Type::VECTOR:
        delete m_field.vectorVal;
        break;
    case Type::MAP:
        delete m_field.mapVal;
        break;
    case Type::INT_KEY_MAP:
        delete m_field.intKeyMapVal;
        break;
    default:
        break;
    }
    m_field = {};
    switch (type) {
    case Type::STRING:
        m_field.strVal = new std::string();
        break;
    case Type::VECTOR:
        m_field.vectorVal = new ValueVector();
        break;
    case Type::MAP:
        m_field.mapVal = new ValueMap();
        break;
    case Type::INT_KEY_MAP:
        m_field.intKeyMapVal = new ValueMapIntKey();
        break;
    default:
        break;
    }
    m_type = type;
}

}  // namespace engine
