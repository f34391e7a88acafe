// The music of one role, keyed by the role's womanName.
#pragma once

#include <string>

struct RoleMusic {
    std::string name;
    std::string common;  // music once the role is teased to 20 or more outside restricted mode
    std::string special; // music otherwise
};

template <class Visitor>
void Fields(Visitor&& v, RoleMusic& c) {
    v("name", c.name);
    v("common", c.common);
    v("special", c.special);
}
