// The device's preferred language as a tag ("zh_CN", "en_US"...), or "" when it reports none.
#pragma once

#include <string>

std::string SystemLocale();
