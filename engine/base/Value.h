// A dynamically typed value: what property lists and tile-map objects read into.
// Conversions are lenient (a string "12" reads as 12, a number as its text); a missing
// or mistyped value reads as 0, 0.0, false or "". Lookups in a ValueMap never insert.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

class Value {
public:
    enum class Type { None, Boolean, Integer, Float, Double, String, Vector, Map };

    Value() = default;
    Value(bool v);
    Value(int v);
    Value(float v);
    Value(double v);
    Value(const char* v);
    Value(std::string v);
    Value(ValueVector v);
    Value(ValueMap v);
    Value(const Value& o);
    Value(Value&& o) noexcept;
    ~Value();
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept;

    /// The kind of value held.
    Type getType() const { return type_; }
    /// True for the empty value.
    bool isNull() const { return type_ == Type::None; }
    /// The value as a whole number (strings parsed, floats truncated, true is 1); beyond
    /// int it saturates, and NaN gives 0.
    int asInt() const;
    /// The value as a float.
    float asFloat() const;
    /// The value as a double.
    double asDouble() const;
    /// The value as a flag ("true", non-zero numbers).
    bool asBool() const;
    /// The value as text (numbers in decimal, flags as "true"/"false").
    std::string asString() const;
    /// The list held, or an empty list.
    const ValueVector& asValueVector() const;
    /// The map held, or an empty map.
    const ValueMap& asValueMap() const;
    /// The list held, made one if the value was something else.
    ValueVector& asValueVector();
    /// The map held, made one if the value was something else.
    ValueMap& asValueMap();

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

    static const Value Null;

private:
    void clear();
    void copyFrom(const Value& o);

    Type type_ = Type::None;
    union {
        bool b;
        int i;
        float f;
        double d;
    } num_{};
    std::string str_;
    std::unique_ptr<ValueVector> vec_;
    std::unique_ptr<ValueMap> map_;
};

/// The value under key, or the empty value; never inserts.
const Value& valueAt(const ValueMap& map, const std::string& key);

}  // namespace engine
