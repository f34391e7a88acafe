// The installed analytics reporter.
#include "game/core/EventReporter.h"

namespace {
// Not owned: installing another reporter overwrites the pointer and deletes nothing. It is null
// from program start, so early reports are dropped.
EventReporter* g_reporter = nullptr;
const EventParams kNoParams;
} // namespace

void EventReporter::Install(EventReporter* reporter) {
    g_reporter = reporter;
}

EventReporter* EventReporter::Installed() {
    return g_reporter;
}

void EventReporter::Report(std::string_view name, const EventParams& params) {
    if (g_reporter) {
        g_reporter->ReportEvent(name, params.empty() ? kNoParams : params);
    }
}
