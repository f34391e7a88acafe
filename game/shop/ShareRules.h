// The daily share reward's rule: one share reward per universal-time day.
#pragma once

#include "engine/base/DateTime.h"

class ShareRules {
public:
    // Whether `lastShareTime` falls on today's universal-time date (a local stamp is converted).
    static bool SharedToday(engine::DateTime lastShareTime);
};
