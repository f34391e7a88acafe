// One gift pack offered for money.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GiftConfig {
    int32_t id = 0;
    std::string productName; // store product, also the key of its item and button templates
    std::vector<std::string> title;
    std::string orginPrice;
    std::string price;
    int32_t people = 0;
    int32_t flash = 0;
    int32_t coin = 0;
    int32_t levelCondition = 0; // campaign level from which the gift is offered
};

template <class Visitor>
void Fields(Visitor&& v, GiftConfig& c) {
    v("id", c.id);
    v("productName", c.productName);
    v("title", c.title);
    v("orginPrice", c.orginPrice);
    v("price", c.price);
    v("people", c.people);
    v("flash", c.flash);
    v("coin", c.coin);
    v("levelCondition", c.levelCondition);
}
