// Bridged values: typed reads and their text form.
#include "engine/bridge/JavaValue.h"

#include "engine/bridge/JavaObject.h"

namespace engine {
namespace {

// The typed reads return references, so a wrong-kind read needs an object that outlives the call.
// Each type gets one shared, constant empty value.
template <class T>
const T& EmptyOf() {
    static const T empty{};
    return empty;
}

} // namespace

bool JavaValue::AsBool() const {
    const bool* v = std::get_if<bool>(&value_);
    return v != nullptr && *v;
}

// Nothing is narrowed: a Long reads as 0 here, even when its value would fit.
int32_t JavaValue::AsInt() const {
    const int32_t* v = std::get_if<int32_t>(&value_);
    return v != nullptr ? *v : 0;
}

// Tries the exact kind first, then widens an Int: Int 3 reads as 3, while a String falls through
// AsInt to 0.
int64_t JavaValue::AsLong() const {
    if (const int64_t* v = std::get_if<int64_t>(&value_)) {
        return *v;
    }
    return AsInt();
}

float JavaValue::AsFloat() const {
    const float* v = std::get_if<float>(&value_);
    return v != nullptr ? *v : 0.0f;
}

// A Float widens, but an Int or Long does not and reads as 0.0.
double JavaValue::AsDouble() const {
    if (const double* v = std::get_if<double>(&value_)) {
        return *v;
    }
    return AsFloat();
}

// On a match the reference points into this value, so it must not be used after the value is
// changed or destroyed.
const std::string& JavaValue::AsString() const {
    const std::string* v = std::get_if<std::string>(&value_);
    return v != nullptr ? *v : EmptyOf<std::string>();
}

const std::vector<std::string>& JavaValue::AsStringArray() const {
    const auto* v = std::get_if<std::vector<std::string>>(&value_);
    return v != nullptr ? *v : EmptyOf<std::vector<std::string>>();
}

const std::vector<uint8_t>& JavaValue::AsBytes() const {
    const auto* v = std::get_if<std::vector<uint8_t>>(&value_);
    return v != nullptr ? *v : EmptyOf<std::vector<uint8_t>>();
}

const JavaObjectRef& JavaValue::AsObject() const {
    const auto* v = std::get_if<JavaObjectRef>(&value_);
    return v != nullptr ? *v : EmptyOf<JavaObjectRef>();
}

// Suffixes keep the numeric kinds apart: Int 3 gives "3", Long 3 gives "3L" and Float 1.5 gives
// "1.500000f". Quotes inside strings are not escaped, so the text is for reading, not for parsing
// back.
std::string JavaValue::ToString() const {
    switch (kind()) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return AsBool() ? "true" : "false";
    case Kind::Int:
        return std::to_string(AsInt());
    case Kind::Long:
        return std::to_string(AsLong()) + "L";
    case Kind::Float:
        return std::to_string(AsFloat()) + "f";
    case Kind::Double:
        return std::to_string(AsDouble());
    case Kind::String:
        return "\"" + AsString() + "\"";
    case Kind::StringArray: {
        std::string text = "[";
        for (const std::string& s : AsStringArray()) {
            // The text is longer than its opening bracket once an item has been added, so the
            // comma goes before each item but the first. An empty array gives "[]".
            text += (text.size() > 1 ? ",\"" : "\"") + s + "\"";
        }
        return text + "]";
    }
    case Kind::Bytes:
        // Only the length is written, which keeps large pictures out of the logs.
        return "byte[" + std::to_string(AsBytes().size()) + "]";
    case Kind::Object:
        // AsObject can be dereferenced here because the constructor stores a null reference as
        // Null, not as Object.
        return "<" + AsObject()->ClassName() + ">";
    }
    return "?";
}

// Gives the Java spelling of each kind, so Bool is "boolean". The results are string literals and
// need no freeing.
const char* JavaValue::KindName(Kind kind) {
    switch (kind) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return "boolean";
    case Kind::Int:
        return "int";
    case Kind::Long:
        return "long";
    case Kind::Float:
        return "float";
    case Kind::Double:
        return "double";
    case Kind::String:
        return "String";
    case Kind::StringArray:
        return "String[]";
    case Kind::Bytes:
        return "byte[]";
    case Kind::Object:
        return "Object";
    }
    return "?";
}

} // namespace engine
