// The content updater over libcurl. Files are fetched into "<sha256>.part" beside the store and
// renamed to "<sha256>" only after their size and hash are checked, so the store never holds a
// partial file under a real name. libcurl is opened the first time something is fetched: most
// starts fetch nothing, and the library brings some thirty others (TLS, Kerberos, LDAP, ...) that
// would all be loaded and relocated before the first frame otherwise.
#include "engine/assets/ContentUpdater.h"

#include "engine/assets/InstalledContent.h"
#include "engine/assets/Sha256.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <curl/curl.h>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <span>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The few libcurl calls the updater makes, looked up once in the library opened at run time.
struct CurlApi {
    CURLcode (*globalInit)(long flags) = nullptr;
    CURL* (*easyInit)() = nullptr;
    // Declared variadic like the real function. Arguments are not converted to the type an option
    // expects, which is why numeric options are passed as long values such as 1L.
    CURLcode (*easySetopt)(CURL* curl, CURLoption option, ...) = nullptr;
    CURLcode (*easyPerform)(CURL* curl) = nullptr;
    void (*easyCleanup)(CURL* curl) = nullptr;
    const char* (*easyStrerror)(CURLcode code) = nullptr;
    std::string failure; // why the library is not there
};

// Looks up one symbol and stores it with the pointer type of the CurlApi member it is given.
// Returns false when the library lacks the symbol.
template <class F>
bool Bind(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(library, name));
    return out != nullptr;
}

// Opened and initialised on the first fetch; null (with `error` set) when it cannot be.
const CurlApi* Curl(std::string* error) {
    static CurlApi api;
    // Fetches run on worker threads, so two may arrive here together; the second waits until the
    // first has filled `api`. The outcome is final: a failed load is not tried again during the
    // run.
    static std::once_flag once;
    std::call_once(once, [] {
        // RTLD_NOW resolves all symbols at once, so an unusable library fails here and not in the
        // middle of a transfer. RTLD_LOCAL keeps its symbols out of the lookups of other
        // libraries.
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            library = dlopen("libcurl.so", RTLD_NOW | RTLD_LOCAL);
        }
        if (library == nullptr) {
            const char* why = dlerror();
            api.failure = std::string("cannot load libcurl: ") + (why ? why : "not found");
            return;
        }
        // Kept open for the rest of the run.
        if (!Bind(library, "curl_global_init", api.globalInit) ||
            !Bind(library, "curl_easy_init", api.easyInit) ||
            !Bind(library, "curl_easy_setopt", api.easySetopt) ||
            !Bind(library, "curl_easy_perform", api.easyPerform) ||
            !Bind(library, "curl_easy_cleanup", api.easyCleanup) ||
            !Bind(library, "curl_easy_strerror", api.easyStrerror)) {
            api.failure = "libcurl lacks a function the updater needs";
            return;
        }
        if (api.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            api.failure = "libcurl did not initialise";
        }
    });
    // The failure text doubles as the state: empty means every pointer is bound and the library is
    // initialised.
    if (!api.failure.empty()) {
        *error = api.failure;
        return nullptr;
    }
    return &api;
}

// What the two C callbacks need, handed to libcurl as a plain pointer. It lives on Fetch's stack,
// which is enough because the callbacks run only inside easyPerform.
struct Transfer {
    std::function<bool(std::span<const uint8_t>)> sink; // false stops the transfer
    const OperationContext* context = nullptr;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // libcurl takes a count different from n as a write error and ends the transfer, which is how
    // a sink returning false stops it.
    return t->sink(std::span(reinterpret_cast<const uint8_t*>(data), n)) ? n : 0;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A non-zero return makes libcurl abort, so Cancel() or destroying the operation takes effect
    // during a transfer and not only between files.
    return t->context != nullptr && t->context->Cancelled() ? 1 : 0;
}

// One GET of `url`; the body goes to `sink`. Only http, https and file are allowed, redirects are
// not followed, and a stalled or refused connection fails within the timeouts.
bool Fetch(const std::string& url, const OperationContext& context,
           std::function<bool(std::span<const uint8_t>)> sink, std::string* error) {
    const CurlApi* api = Curl(error);
    if (api == nullptr) {
        return false;
    }
    CURL* curl = api->easyInit();
    if (curl == nullptr) {
        *error = "curl_easy_init failed";
        return false;
    }
    Transfer t{std::move(sink), &context};
    char message[CURL_ERROR_SIZE] = {};
    api->easySetopt(curl, CURLOPT_URL, url.c_str());
    api->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    api->easySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Without this an HTTP status of 400 or above would count as success and the error page would
    // be passed to the sink as content.
    api->easySetopt(curl, CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with several
    // threads.
    api->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    api->easySetopt(curl, CURLOPT_CONNECTTIMEOUT, ContentUpdater::ConnectTimeoutSeconds);
    // Together with the next option this fails a transfer that stays below one byte per second for
    // StallTimeoutSeconds. A slow but moving download has no overall time limit.
    api->easySetopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    api->easySetopt(curl, CURLOPT_LOW_SPEED_TIME, ContentUpdater::StallTimeoutSeconds);
    api->easySetopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    api->easySetopt(curl, CURLOPT_WRITEDATA, &t);
    // Progress callbacks are off by default; without this OnProgress would not run and cancelling
    // would not interrupt the transfer.
    api->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    api->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    api->easySetopt(curl, CURLOPT_XFERINFODATA, &t);
    api->easySetopt(curl, CURLOPT_ERRORBUFFER, message);
    const CURLcode rc = api->easyPerform(curl);
    api->easyCleanup(curl);
    // The message sits in our own buffer, so it can still be read after the cleanup. The generic
    // text for the code stands in when libcurl wrote nothing there.
    if (rc != CURLE_OK) {
        *error = message[0] != 0 ? message : api->easyStrerror(rc);
        return false;
    }
    return true;
}

// The URL of a content file: the manifest's folder plus the file's path, percent-encoded.
std::string FileUrl(const std::string& manifestUrl, const std::string& path) {
    const size_t slash = manifestUrl.rfind('/');
    // Keeps everything up to and including the last slash; without a slash nothing is kept and the
    // result is the encoded path alone.
    std::string url = manifestUrl.substr(0, slash == std::string::npos ? 0 : slash + 1);
    static constexpr char hex[] = "0123456789ABCDEF";
    // The byte must be unsigned: isalnum is undefined for negative values other than EOF, and c >>
    // 4 would give a negative index into hex.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += char(c);
        } else {
            // A space (0x20) becomes "%20": 0x20 >> 4 is 2 and 0x20 & 15 is 0. Slashes are left
            // alone, so "img/a b.png" becomes "img/a%20b.png".
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

// Fetches one file into the store. Returns false (store unchanged) unless it arrived whole.
bool DownloadFile(const std::string& manifestUrl, const ContentFile& file,
                  const OperationContext& context, const std::function<void(int64_t)>& onBytes) {
    std::error_code ec;
    fs::create_directories(InstalledContent::FilesDir(), ec);
    const fs::path target = InstalledContent::BlobPath(file.sha256);
    // The part file lies in the same folder as its target, so the rename below stays within one
    // file system and replaces the name in a single step.
    const fs::path part = target.string() + ".part";
    std::FILE* out = std::fopen(part.c_str(), "wb");
    if (out == nullptr) {
        Log::Error("content: cannot write " + part.string());
        return false;
    }
    Sha256 hash;
    int64_t received = 0;
    bool tooLong = false;
    std::string error;
    const bool ok = Fetch(
        FileUrl(manifestUrl, file.path), context,
        [&](std::span<const uint8_t> bytes) {
            // Checked before anything is written. With a declared size of 100 and 90 bytes
            // received, a chunk of 20 stops the transfer with 90 bytes on disk.
            if (received + int64_t(bytes.size()) > file.size) {
                tooLong = true;
                return false;
            }
            received += int64_t(bytes.size());
            hash.Update(bytes);
            onBytes(int64_t(bytes.size()));
            // A short write also returns false, so a full disk ends the transfer instead of
            // leaving a gap in the file.
            return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        },
        &error);
    // The data is forced to disk before the rename, so that a power loss does not leave the final
    // name on a file with incomplete content.
    const bool flushed = std::fflush(out) == 0 && ::fsync(fileno(out)) == 0;
    std::fclose(out);
    std::string why;
    if (!ok) {
        // An overrun reaches libcurl as a mere write error, so the flag is needed to report the
        // real cause.
        why = tooLong ? "larger than its declared size" : error;
    } else if (received != file.size) {
        // Reached when the body ended early, since the sink already refuses anything longer.
        why = "size " + std::to_string(received) + " instead of " + std::to_string(file.size);
    } else if (hash.FinishHex() != file.sha256) {
        why = "SHA-256 does not match";
    } else if (!flushed) {
        why = "could not be written";
    }
    if (!why.empty()) {
        fs::remove(part, ec);
        Log::Error("content: " + file.path + ": " + why);
        return false;
    }
    // Only this step makes the content visible under its hash; each earlier failure removes the
    // part file and leaves the target untouched.
    fs::rename(part, target, ec);
    if (ec) {
        fs::remove(part, ec);
        return false;
    }
    return true;
}

} // namespace

// The calls build on each other: CheckForCatalogUpdates fetches the remote manifest,
// UpdateCatalogs picks catalogs from it, DownloadDependencies fills the store, and Commit switches
// to the picked catalogs. remote_ starts as an empty optional, so UpdateCatalogs and Commit fail
// until a check has succeeded.
ContentUpdater::ContentUpdater(std::string remoteManifestUrl)
    : url_(std::move(remoteManifestUrl)),
      remote_(std::make_shared<std::optional<ContentManifest>>()) {}

// Reports the names of remote catalogs that are new or differ from the installed ones. The worker
// stores the manifest in remote_, so wait for IsDone() before calling UpdateCatalogs or Commit.
std::shared_ptr<AsyncOperation<std::vector<std::string>>> ContentUpdater::CheckForCatalogUpdates() {
    using Op = AsyncOperation<std::vector<std::string>>;
    // An earlier choice referred to the previous manifest, whose catalogs the new one may lack.
    pending_.clear();
    if (url_.empty()) {
        remote_->reset();
        return Op::Completed(true, {});
    }
    // The installed manifest is read here, on the main thread, before the worker compares.
    const ContentManifest installed = InstalledContent::Installed();
    // The worker gets copies and a share of the holder, never `this`, so it does not depend on the
    // updater staying alive.
    auto remote = remote_;
    const std::string url = url_;
    return Op::Start(
        [remote, url, installed](OperationContext& context, std::vector<std::string>& names) {
            std::string body, error;
            const bool fetched = Fetch(
                url, context,
                [&](std::span<const uint8_t> bytes) {
                    // Parse has the same limit, but applying it here stops the body from growing
                    // in memory while it arrives.
                    if (body.size() + bytes.size() > ContentManifest::MaxManifestBytes) {
                        return false;
                    }
                    body.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
                    return true;
                },
                &error);
            if (!fetched) {
                Log::Error("content: cannot fetch " + url + ": " + error);
                return false;
            }
            auto manifest = ContentManifest::Parse(body, &error);
            if (!manifest) {
                Log::Error("content: remote manifest rejected: " + error);
                return false;
            }
            for (const auto& cat : manifest->catalogs) {
                const ContentCatalog* mine = installed.FindCatalog(cat.name);
                // Catalogs compare by their whole file list, order included. One that is installed
                // but gone from the remote manifest is not reported.
                if (mine == nullptr || !(*mine == cat)) {
                    names.push_back(cat.name);
                }
            }
            *remote = std::move(manifest);
            return true;
        });
}

// Works on the manifest already fetched, without network access, and remembers the chosen names
// for Commit. Unknown names are skipped; the operation fails only when there is no remote
// manifest, so an empty list can still be a success.
std::shared_ptr<AsyncOperation<std::vector<ContentLocator>>>
ContentUpdater::UpdateCatalogs(const std::vector<std::string>& names) {
    std::vector<ContentLocator> locators;
    pending_.clear();
    if (remote_->has_value()) {
        for (const auto& name : names) {
            if (const ContentCatalog* cat = (*remote_)->FindCatalog(name)) {
                locators.push_back(*cat);
                pending_.push_back(name);
            }
        }
    }
    // The result is decided here, yet the caller sees it at the next Drain like that of any other
    // operation.
    return AsyncOperation<std::vector<ContentLocator>>::Completed(remote_->has_value(),
                                                                  std::move(locators));
}

std::shared_ptr<AsyncOperation<int64_t>>
ContentUpdater::GetDownloadSize(const ContentLocator& locator) {
    int64_t missing = 0;
    for (const auto& f : locator.files) {
        // Content is looked up by file entry, so what is already in the store adds nothing to the
        // size.
        if (!InstalledContent::HasBlob(f)) {
            missing += f.size;
        }
    }
    return AsyncOperation<int64_t>::Completed(true, missing);
}

std::shared_ptr<AsyncOperation<bool>>
ContentUpdater::DownloadDependencies(const ContentLocator& locator) {
    std::vector<ContentFile> missing;
    int64_t total = 0;
    for (const auto& f : locator.files) {
        // The store is keyed by hash, so two paths with the same content need one download. Their
        // bytes are counted once in `total` as well, which lets the progress reach 1.
        const bool listed = std::any_of(missing.begin(), missing.end(),
                                        [&](const ContentFile& m) { return m.sha256 == f.sha256; });
        if (!listed && !InstalledContent::HasBlob(f)) {
            missing.push_back(f);
            total += f.size;
        }
    }
    const std::string url = url_;
    return AsyncOperation<bool>::Start(
        [url, missing, total](OperationContext& context, bool& result) {
            int64_t done = 0;
            for (const auto& f : missing) {
                const bool ok = DownloadFile(url, f, context, [&](int64_t n) {
                    // `done` runs on across files, so the fraction covers the whole set: 150 of
                    // 300 bytes gives 0.5. The test for zero avoids a division by zero when all
                    // the files are empty.
                    done += n;
                    context.SetProgress(total > 0 ? float(double(done) / double(total)) : 1.0f);
                });
                // Files finished before a failure or cancel stay in the store, and a later call
                // fetches only those HasBlob does not report.
                if (!ok || context.Cancelled()) {
                    return false;
                }
            }
            // Also reached when nothing had to be fetched, so a complete store succeeds at once.
            result = true;
            return true;
        });
}

// Merges the chosen catalogs into a copy of the installed manifest and installs the result. With A
// and B installed and B and C chosen, the new set is A, the remote B, and C. Returns false when
// nothing is chosen, the set conflicts or Install fails.
bool ContentUpdater::Commit() {
    if (!remote_->has_value() || pending_.empty()) {
        return false;
    }
    ContentManifest next = InstalledContent::Installed();
    for (const auto& name : pending_) {
        // Not null: UpdateCatalogs adds only names found in this manifest, and a new check clears
        // them.
        const ContentCatalog* cat = (*remote_)->FindCatalog(name);
        auto it = std::find_if(next.catalogs.begin(), next.catalogs.end(),
                               [&](const ContentCatalog& c) { return c.name == name; });
        if (it != next.catalogs.end()) {
            *it = *cat;
        } else {
            next.catalogs.push_back(*cat);
        }
    }
    // Two catalogs may now disagree about one path; refuse such a set as a whole.
    std::string error;
    // Writing the set out and parsing it back applies all of Parse's rules, including the manifest
    // size limit, to the merged set.
    if (!ContentManifest::Parse(next.ToJson(), &error)) {
        Log::Error("content: new catalogs conflict (" + error + "); keeping installed content");
        return false;
    }
    const bool installed = InstalledContent::Install(next);
    // Cleared whatever Install returned, so another Commit needs a new UpdateCatalogs first.
    pending_.clear();
    return installed;
}

} // namespace engine
