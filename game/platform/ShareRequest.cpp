// The share-sheet request, sent through the bridge.
#include "game/platform/ShareRequest.h"

#include "engine/bridge/JavaClass.h"

namespace {

// Carries one share to the Java share sheet and its result back. The setters fill the request's
// fields, then Share hands them over with a new listener, whose Invoke turns the integer code from
// Java into a ShareResult for the callback.
class ShareListener final : public engine::JavaProxy {
public:
    explicit ShareListener(ShareRequest::Callback callback)
        : JavaProxy(engine::platform_class::ShareListener), callback_(std::move(callback)) {}

protected:
    void Invoke(const std::string& method, const engine::JavaArgs& args) override {
        // A call with another method name or argument count is ignored, as is a result when no
        // callback was set.
        if (method == "OnShareResult" && args.size() == 1 && callback_) {
            const int32_t code = args[0].AsInt();
            // Only the two known codes are cast; any other integer becomes Unknown, so callers
            // never receive an unnamed enum value.
            const bool known = code == static_cast<int32_t>(engine::ShareResult::Shared) ||
                               code == static_cast<int32_t>(engine::ShareResult::NotShared);
            callback_(known ? static_cast<engine::ShareResult>(code)
                            : engine::ShareResult::Unknown);
        }
    }

private:
    ShareRequest::Callback callback_;
};

} // namespace

void ShareRequest::Clear() {
    file_.clear();
    fileName_.clear();
    title_.clear();
    url_.clear();
    callback_ = nullptr;
}

void ShareRequest::AddFile(std::vector<uint8_t> bytes, std::string fileName) {
    file_ = std::move(bytes);
    fileName_ = std::move(fileName);
}

void ShareRequest::SetTitle(std::string title) {
    title_ = std::move(title);
}
void ShareRequest::SetUrl(std::string url) {
    url_ = std::move(url);
}
void ShareRequest::SetCallback(Callback callback) {
    callback_ = std::move(callback);
}

void ShareRequest::Share() {
    // The listener holds its own copy of the callback, so clearing the request for the next share
    // does not disturb a sheet still open.
    auto listener = std::make_shared<ShareListener>(callback_);
    engine::JavaClass(engine::platform_class::ShareSheet)
        .CallStatic("Share", {title_, url_, fileName_, file_, engine::JavaObjectRef(listener)});
}
