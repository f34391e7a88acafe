// Brings the downloadable content up to date from a remote manifest (an http, https or file URL).
// The steps mirror how the boot sequence drives them, one asynchronous operation each:
//   1. CheckForCatalogUpdates: fetch the remote manifest; the names of its catalogs that differ
//      from the installed ones (none when no URL is set);
//   2. UpdateCatalogs: the locators (catalogs with their file lists) for those names;
//   3. GetDownloadSize / DownloadDependencies per locator: the bytes still missing, then each
//      missing file fetched, its size and SHA-256 checked, and kept only when whole;
//   4. Commit: switch to the new catalogs only when every file of every one of them arrived.
// A failure anywhere leaves the installed content exactly as it was.
#pragma once

#include "engine/assets/AsyncOperation.h"
#include "engine/assets/ContentManifest.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

using ContentLocator = ContentCatalog;

class ContentUpdater {
public:
    // `remoteManifestUrl` empty: nothing to update, ever.
    explicit ContentUpdater(std::string remoteManifestUrl);

    std::shared_ptr<AsyncOperation<std::vector<std::string>>> CheckForCatalogUpdates();
    // Valid after a successful check; names not in the remote manifest are ignored.
    std::shared_ptr<AsyncOperation<std::vector<ContentLocator>>>
    UpdateCatalogs(const std::vector<std::string>& names);
    // Bytes of the locator's files that are not in the content store yet.
    std::shared_ptr<AsyncOperation<int64_t>> GetDownloadSize(const ContentLocator& locator);
    // Fetches the missing files; the progress is the fraction of the locator's missing bytes.
    std::shared_ptr<AsyncOperation<bool>> DownloadDependencies(const ContentLocator& locator);
    // Installs the catalogs named by the last UpdateCatalogs if all of their files are whole.
    // Returns false and changes nothing otherwise (or when there was nothing to switch).
    bool Commit();

    const std::string& url() const { return url_; }

    // Network limits: no answer within this many seconds (connecting, or between bytes) fails.
    static constexpr long ConnectTimeoutSeconds = 10;
    static constexpr long StallTimeoutSeconds = 15;

private:
    std::string url_;
    std::shared_ptr<std::optional<ContentManifest>> remote_;
    std::vector<std::string> pending_;
};

} // namespace engine
