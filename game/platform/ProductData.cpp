// Reading the product list.
#include "game/platform/ProductData.h"

#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

namespace {

// A missing key is silent, while a value that cannot be converted is logged. Either way the field
// keeps its default and the remaining members are still read.
template <class T>
void Read(const nlohmann::json& j, const char* key, T& field) {
    auto it = j.find(key);
    if (it == j.end()) {
        return;
    }
    try {
        it->get_to(field);
    } catch (const nlohmann::json::exception&) {
        engine::Log::Warning(std::string("product member of the wrong type: ") + key);
    }
}

} // namespace

std::optional<std::vector<ProductData>> ProductData::ListFromJson(std::string_view text) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an array,
    // so the test below covers both bad JSON and a wrong root type.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_array()) {
        return std::nullopt;
    }
    std::vector<ProductData> list;
    for (const nlohmann::json& item : j) {
        if (!item.is_object()) {
            continue;
        }
        // A product without an id is still added, with an empty id; an empty array gives an empty
        // list, not nullopt.
        ProductData p;
        Read(item, "id", p.id);
        Read(item, "name", p.name);
        Read(item, "describe", p.describe);
        Read(item, "formatPrice", p.formatPrice);
        Read(item, "currency", p.currency);
        Read(item, "microPrice", p.microPrice);
        list.push_back(std::move(p));
    }
    return list;
}
