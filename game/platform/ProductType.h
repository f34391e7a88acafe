// Kinds of store products, passed to the purchase library by name.
#pragma once

enum class ProductType { Consume = 0, Unconsumed = 1, Subscribe = 2 };

inline const char* ProductTypeName(ProductType type) {
    switch (type) {
    case ProductType::Consume:
        return "Consume";
    case ProductType::Unconsumed:
        return "Unconsumed";
    case ProductType::Subscribe:
        return "Subscribe";
    }
    return "Consume";
}
