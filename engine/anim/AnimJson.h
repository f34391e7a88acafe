// Reading the animation data files (JSON): typed member access that names the place of every
// mistake ("follower.json: states[2].clip: unknown clip \"wlak\""), and the key lists shared by
// clips and skeletal animations. Used by the loaders only; errors travel as AnimJsonError and
// are turned into a result with a message at the loader's boundary.
#pragma once

#include "engine/anim/Curve.h"

#include <exception>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::animjson {

class AnimJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& where, std::string_view what);

// The parsed document, or AnimJsonError with the parser's position.
nlohmann::json ParseDocument(std::string_view text, const std::string& source);

std::string Member(const std::string& where, std::string_view name);
std::string Index(const std::string& where, size_t i);

const nlohmann::json& Require(const nlohmann::json& obj, std::string_view name,
                              const std::string& where);
const nlohmann::json* Optional(const nlohmann::json& obj, std::string_view name);
void RequireObject(const nlohmann::json& v, const std::string& where);
void RequireArray(const nlohmann::json& v, const std::string& where);

float Number(const nlohmann::json& v, const std::string& where);
std::string String(const nlohmann::json& v, const std::string& where);
bool Bool(const nlohmann::json& v, const std::string& where);
float NumberOr(const nlohmann::json& obj, std::string_view name, float fallback,
               const std::string& where);
bool BoolOr(const nlohmann::json& obj, std::string_view name, bool fallback,
            const std::string& where);
std::string StringOr(const nlohmann::json& obj, std::string_view name, std::string fallback,
                     const std::string& where);

// A value of `channels` floats: a number (1 channel), an array of numbers, or for 4 channels
// also a colour text "#rrggbb" / "#rrggbbaa".
Curve::Value Channels(const nlohmann::json& v, int channels, const std::string& where);

// {"interp": "linear"|"step", "keys": [[time, value], [time, value, "step"], ...]}; or the key
// array alone. Times must be >= 0 and strictly increasing.
Curve ReadCurve(const nlohmann::json& v, int channels, const std::string& where,
                Interp defaultInterp = Interp::Linear);

// The loaders' boundary: `read(document, source)` builds the data from the parsed text, and any
// mistake, ours or the JSON library's, becomes the result's message instead of an exception.
// Result is a {data, error} pair.
template <class Result, class Read>
Result LoadDocument(std::string_view text, std::string_view source, Read read) {
    const std::string src(source);
    try {
        return {read(ParseDocument(text, src), src), {}};
    } catch (const AnimJsonError& e) {
        return {nullptr, e.what()};
    } catch (const std::exception& e) {
        return {nullptr, src + ": " + e.what()};
    }
}

// The whole file, or nullopt when it cannot be opened.
std::optional<std::string> ReadFileText(const std::filesystem::path& path);

} // namespace engine::animjson
