// One product's store details, as the purchase library lists them (JSON keys = field names).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ProductData {
    std::string id;
    std::string name;
    std::string describe;
    std::string formatPrice; // localized price text, shown by the price labels
    std::string currency;    // currency code
    int64_t microPrice = 0;  // millionths of the currency unit

    // Reads the library's product list: a JSON array of product objects. Missing members keep
    // their defaults; entries that are not objects are skipped. Nothing when the text is not a
    // JSON array.
    static std::optional<std::vector<ProductData>> ListFromJson(std::string_view text);
};
