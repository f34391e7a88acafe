// The seam through which game rules send named analytics events. The SDK facade implements it
// and installs itself at start; until then (and in tests that install nothing) reports go nowhere.
#pragma once

#include <map>
#include <string>
#include <string_view>

using EventParams = std::map<std::string, std::string>;

class EventReporter {
public:
    virtual ~EventReporter() = default;
    // Sends one event with its parameters (may be empty).
    virtual void ReportEvent(std::string_view name, const EventParams& params) = 0;

    // The process-wide reporter; null uninstalls. The caller keeps it alive while installed.
    static void Install(EventReporter* reporter);
    static EventReporter* Installed();
    // Hands the event to the installed reporter, if any.
    static void Report(std::string_view name, const EventParams& params = {});
};
