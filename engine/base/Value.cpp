/*
 * Stores one value of a kind chosen at run time and converts it on request. The type tag decides
 * which storage counts: the number union, the string, or a heap-allocated list or map.
 * Constructors and assignments keep tag and storage in step, and the accessors switch on the tag,
 * falling back to zero, false or empty. Copies are deep, so two values never share a list or map.
 */
#include "engine/base/Value.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

const Value Value::Null;

namespace {
// Shared empties let the const accessors return a reference even when no list or map is held.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

// Seventeen significant digits let a double survive the trip to text and back, at the price of
// long output: 0.1 becomes "0.10000000000000001", while 3.0 becomes "3".
std::string numberText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}
}  // namespace

Value::Value(bool v) : type_(Type::Boolean) { num_.b = v; }
Value::Value(int v) : type_(Type::Integer) { num_.i = v; }
Value::Value(float v) : type_(Type::Float) { num_.f = v; }
Value::Value(double v) : type_(Type::Double) { num_.d = v; }
// A null pointer gives an empty string, still of type String, so isNull() is false for it.
Value::Value(const char* v) : type_(Type::String), str_(v ? v : "") {}
Value::Value(std::string v) : type_(Type::String), str_(std::move(v)) {}
Value::Value(ValueVector v) : type_(Type::Vector), vec_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::Map), map_(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(const Value& o) { copyFrom(o); }
Value::Value(Value&& o) noexcept
    : type_(o.type_), num_(o.num_), str_(std::move(o.str_)), vec_(std::move(o.vec_)), map_(std::move(o.map_)) {
    // The list or map has moved away, so the source must stop claiming to hold one: the mutable
    // accessors dereference the pointer whenever the tag matches.
    o.type_ = Type::None;
}
Value::~Value() = default;

Value& Value::operator=(const Value& o) {
    if (this != &o) {
        // The full copy is made before anything here changes, so assigning a value from inside its
        // own list or map works, and a failed allocation leaves the old content intact.
        Value tmp(o);
        *this = std::move(tmp);
    }
    return *this;
}

Value& Value::operator=(Value&& o) noexcept {
    if (this != &o) {
        type_ = o.type_;
        num_ = o.num_;
        str_ = std::move(o.str_);
        vec_ = std::move(o.vec_);
        map_ = std::move(o.map_);
        o.type_ = Type::None;
    }
    return *this;
}

void Value::clear() {
    type_ = Type::None;
    num_ = {};
    str_.clear();
    vec_.reset();
    map_.reset();
}

// Expects a freshly constructed object: a list or map that the source lacks is not reset here.
void Value::copyFrom(const Value& o) {
    type_ = o.type_;
    num_ = o.num_;
    str_ = o.str_;
    if (o.vec_) vec_ = std::make_unique<ValueVector>(*o.vec_);
    if (o.map_) map_ = std::make_unique<ValueMap>(*o.map_);
}

namespace {

// Values come from files: a number beyond int saturates and NaN gives 0, where a plain
// cast would be undefined.
int saturatedInt(double d) {
    if (std::isnan(d)) return 0;
    // The range is tested before the cast: 3e9 gives INT_MAX, and -2.7 passes through and
    // truncates to -2.
    if (d >= double(INT_MAX)) return INT_MAX;
    if (d <= double(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

}  // namespace

int Value::asInt() const {
    switch (type_) {
        case Type::Boolean: return num_.b ? 1 : 0;
        case Type::Integer: return num_.i;
        case Type::Float: return saturatedInt(num_.f);
        case Type::Double: return saturatedInt(num_.d);
        // Parsing stops at the first character that is not part of a decimal integer: "12.7" gives
        // 12, "abc" gives 0.
        case Type::String: return saturatedInt(double(std::strtol(str_.c_str(), nullptr, 10)));
        default: return 0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
    switch (type_) {
        case Type::Boolean: return num_.b ? 1.0 : 0.0;
        case Type::Integer: return num_.i;
        case Type::Float: return num_.f;
        case Type::Double: return num_.d;
        // Unlike asInt, this accepts fractions and exponents: "1e3" is 1000 here but 1 there.
        case Type::String: return std::strtod(str_.c_str(), nullptr);
        default: return 0.0;
    }
}

bool Value::asBool() const {
    switch (type_) {
        case Type::Boolean: return num_.b;
        case Type::Integer: return num_.i != 0;
        case Type::Float: return num_.f != 0;
        case Type::Double: return num_.d != 0;
        // Just these three spellings are false; "0.0" and "False" count as true.
        case Type::String: return !(str_.empty() || str_ == "0" || str_ == "false");
        default: return false;
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::Boolean: return num_.b ? "true" : "false";
        case Type::Integer: return std::to_string(num_.i);
        case Type::Float: return numberText(num_.f);
        case Type::Double: return numberText(num_.d);
        case Type::String: return str_;
        default: return std::string();
    }
}

const ValueVector& Value::asValueVector() const { return vec_ ? *vec_ : kEmptyVector; }
const ValueMap& Value::asValueMap() const { return map_ ? *map_ : kEmptyMap; }

ValueVector& Value::asValueVector() {
    if (type_ != Type::Vector) {
        // Asking for a mutable list discards whatever else was held: a value of "12" becomes an
        // empty list and the text is gone.
        clear();
        type_ = Type::Vector;
        vec_ = std::make_unique<ValueVector>();
    }
    return *vec_;
}

ValueMap& Value::asValueMap() {
    if (type_ != Type::Map) {
        clear();
        type_ = Type::Map;
        map_ = std::make_unique<ValueMap>();
    }
    return *map_;
}

bool Value::operator==(const Value& o) const {
    // No conversion takes place, so an Integer 1 and a Double 1.0 differ. Lists and maps compare
    // element by element through this same operator.
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::None: return true;
        case Type::Boolean: return num_.b == o.num_.b;
        case Type::Integer: return num_.i == o.num_.i;
        case Type::Float: return num_.f == o.num_.f;
        case Type::Double: return num_.d == o.num_.d;
        case Type::String: return str_ == o.str_;
        case Type::Vector: return asValueVector() == o.asValueVector();
        case Type::Map: return asValueMap() == o.asValueMap();
    }
    return false;
}

// The reference points into the map, so it must not outlive the entry. A stored empty value looks
// the same as a missing key.
const Value& valueAt(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? Value::Null : it->second;
}

}  // namespace engine
