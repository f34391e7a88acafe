// One argument or result of a bridged call: the Java values the game's platform libraries use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class JavaObject;
using JavaObjectRef = std::shared_ptr<JavaObject>;

class JavaValue {
public:
    // Mapped one-to-one onto JNI types: null object, Z, I, J, F, D, java.lang.String,
    // String[], byte[] and any object reference (proxies included).
    enum class Kind { Null, Bool, Int, Long, Float, Double, String, StringArray, Bytes, Object };

    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    JavaValue(bool v) : value_(v) {}
    JavaValue(int32_t v) : value_(v) {}
    JavaValue(int64_t v) : value_(v) {}
    JavaValue(float v) : value_(v) {}
    JavaValue(double v) : value_(v) {}
    JavaValue(std::string v) : value_(std::move(v)) {}
    JavaValue(const char* v) : value_(std::string(v)) {}
    JavaValue(std::vector<std::string> v) : value_(std::move(v)) {}
    JavaValue(std::vector<uint8_t> v) : value_(std::move(v)) {}
    // A null reference stays a null value, so "is there an object" has one answer.
    JavaValue(JavaObjectRef v) {
        if (v) {
            value_ = std::move(v);
        }
    }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool IsNull() const { return kind() == Kind::Null; }

    // Typed reads. A read of the wrong kind gives the type's empty value (false, 0, "", null)
    // rather than throwing: a bridged call that answers unexpectedly must not end the game.
    bool AsBool() const;
    int32_t AsInt() const;
    // Int values widen to long, as Java does.
    int64_t AsLong() const;
    float AsFloat() const;
    double AsDouble() const;
    const std::string& AsString() const;
    const std::vector<std::string>& AsStringArray() const;
    const std::vector<uint8_t>& AsBytes() const;
    const JavaObjectRef& AsObject() const;

    // For logs and call records: "null", "true", "3", "3L", "\"text\"", "[\"a\",\"b\"]", ...
    std::string ToString() const;

    static const char* KindName(Kind kind);

private:
    std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string,
                 std::vector<std::string>, std::vector<uint8_t>, JavaObjectRef>
        value_;
};

using JavaArgs = std::vector<JavaValue>;

} // namespace engine
