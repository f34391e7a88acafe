// Maps JSON onto the configuration records by member name (internal to the configuration loaders).
//
// Each record lists its members once, in a `Fields(visitor, record)` function; the reader walks
// them: a member the JSON lacks (or holds as null) keeps the record's default, a member the record
// does not list is skipped, and a member of the wrong type stops the load with an error that gives
// the member's path ("/levelTable/3/needSonCount"). Integers must be whole and fit their field's
// width; number fields take any JSON number.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace config_json {

// An object whose members are read as JSON values: the string members become the ids, by member
// name; members of any other type are skipped (SdkConfig's ad placements).
struct Placements {
    std::map<std::string, std::string, std::less<>> ids;
};

class Reader {
public:
    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }

    template <class T>
    void Read(const nlohmann::json& value, T& out) {
        if (failed_ || value.is_null()) {
            return;
        }
        ReadValue(value, out);
    }

    // Reads member `name` of `object` into `out` if present.
    template <class T>
    void Member(const nlohmann::json& object, std::string_view name, T& out) {
        if (failed_) {
            return;
        }
        auto it = object.find(name);
        if (it == object.end()) {
            return;
        }
        size_t mark = path_.size();
        path_ += '/';
        path_ += name;
        Read(*it, out);
        path_.resize(mark);
    }

private:
    void Fail(std::string_view expected, const nlohmann::json& found) {
        failed_ = true;
        error_ = "member " + (path_.empty() ? std::string("/") : path_) + ": expected " +
                 std::string(expected) + ", found " +
                 (found.is_number() ? found.dump() : std::string(found.type_name()));
    }

    template <class Int>
    void ReadInteger(const nlohmann::json& value, Int& out, std::string_view what) {
        if (value.is_number_unsigned()) {
            auto v = value.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<Int>::max())) {
                return Fail(what, value);
            }
            out = static_cast<Int>(v);
        } else if (value.is_number_integer()) {
            auto v = value.get<int64_t>();
            if (v < static_cast<int64_t>(std::numeric_limits<Int>::min()) ||
                v > static_cast<int64_t>(std::numeric_limits<Int>::max())) {
                return Fail(what, value);
            }
            out = static_cast<Int>(v);
        } else {
            Fail(what, value);
        }
    }

    void ReadValue(const nlohmann::json& value, int32_t& out) {
        ReadInteger(value, out, "a 32-bit integer");
    }
    void ReadValue(const nlohmann::json& value, int64_t& out) {
        ReadInteger(value, out, "a 64-bit integer");
    }

    void ReadValue(const nlohmann::json& value, float& out) {
        if (!value.is_number()) {
            return Fail("a number", value);
        }
        double number = value.get<double>();
        if (!(std::fabs(number) <= std::numeric_limits<float>::max())) {
            return Fail("a number in the range of a 32-bit float", value);
        }
        out = static_cast<float>(number);
    }

    void ReadValue(const nlohmann::json& value, bool& out) {
        if (!value.is_boolean()) {
            return Fail("a boolean", value);
        }
        out = value.get<bool>();
    }

    void ReadValue(const nlohmann::json& value, std::string& out) {
        if (!value.is_string()) {
            return Fail("a string", value);
        }
        out = value.get<std::string>();
    }

    template <class T>
    void ReadValue(const nlohmann::json& value, std::vector<T>& out) {
        if (!value.is_array()) {
            return Fail("an array", value);
        }
        out.clear();
        out.reserve(value.size());
        for (size_t i = 0; i < value.size() && !failed_; ++i) {
            size_t mark = path_.size();
            path_ += '/';
            path_ += std::to_string(i);
            T element{};
            Read(value[i], element);
            out.push_back(std::move(element));
            path_.resize(mark);
        }
    }

    template <class T, class Less>
    void ReadValue(const nlohmann::json& value, std::map<std::string, T, Less>& out) {
        if (!value.is_object()) {
            return Fail("an object", value);
        }
        out.clear();
        for (auto it = value.begin(); it != value.end() && !failed_; ++it) {
            size_t mark = path_.size();
            path_ += '/';
            path_ += it.key();
            T element{};
            Read(it.value(), element);
            out.insert_or_assign(it.key(), std::move(element));
            path_.resize(mark);
        }
    }

    void ReadValue(const nlohmann::json& value, Placements& out) {
        if (!value.is_object()) {
            return Fail("an object", value);
        }
        out.ids.clear();
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it.value().is_string()) {
                out.ids.insert_or_assign(it.key(), it.value().get<std::string>());
            }
        }
    }

    // Records: anything with a Fields(visitor, record) overload.
    template <class T>
    requires std::is_class_v<T>
    void ReadValue(const nlohmann::json& value, T& out) {
        if (!value.is_object()) {
            return Fail("an object", value);
        }
        Fields([&](std::string_view name, auto& field) { Member(value, name, field); }, out);
    }

    bool failed_ = false;
    std::string error_;
    std::string path_;
};

// Parses `text` as one JSON object; on failure returns false and sets `error` to a message that
// names the document and the position.
bool ParseDocument(std::string_view document, std::string_view text, nlohmann::json& out,
                   std::string& error);

} // namespace config_json
