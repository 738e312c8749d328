/*
 * Loads images, text, files and archives by URL through one HttpFetcher. An image goes from
 * LoadImage, possibly through _queueList, to StartTask, which fetches it from the network or from
 * its file on disk; OnImageFetched then ends in FinishTask or FailTask and sets the pause that
 * Tick counts down before the next one. The other loads skip the queue and go straight to the
 * fetcher. Awake must run before any load because it creates the fetcher, and Tick must keep
 * running because it polls for results.
 */
#include "framework/services/loader/ServiceLoader.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <span>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/render/ImageData.h"
#include "engine/render/Texture2D.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework::services {

namespace fs = std::filesystem;

namespace {
// Counted in unscaled time, so images keep loading while game time is stopped.
constexpr float NEXT_TASK_PAUSE_SECONDS = 0.05f;
// Longer names are hashed; common file systems allow 255 bytes per name.
constexpr std::size_t MAX_NAME_BYTES = 200;

// Yields "url_" and 16 hex digits, 20 characters, which fits the buffer with its terminator.
// Changing a constant or the format would orphan the files already cached under hashed names.
std::string HashedName(std::string_view text) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a: stable across runs, so the cache file is found again
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "url_%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// The bytes EF BB BF 7B 7D become "{}"; input shorter than three bytes is copied as it is.
std::string TextOf(const std::vector<std::uint8_t>& bytes) {
    std::size_t skip = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) skip = 3;  // byte-order mark
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(skip), bytes.end());
}

std::string DataFolderPath(const std::string& name) { return engine::Application::persistentDataPath() + "/" + name; }
}  // namespace

std::string TaskData::ConvertUrlToFilenamePath(std::string_view url) {
    std::string name(url);
    std::replace(name.begin(), name.end(), ':', '_');
    std::replace(name.begin(), name.end(), '/', '_');
    // Separators are already replaced here, so "a/../b" is the harmless single name "a_.._b" and
    // only a whole name of "." or ".." still needs catching. An embedded zero byte would cut the
    // name short in system calls.
    const bool unsafe = name.empty() || name == "." || name == ".." || name.size() > MAX_NAME_BYTES ||
                        name.find('\0') != std::string::npos;
    // Hashes the URL as given, not the replaced name, so URLs that differ only in ":" and "/"
    // still feed different text to the hash.
    return unsafe ? HashedName(url) : name;
}

std::string ServiceLoader::CachePath(std::string_view url) { return DataFolderPath(TaskData::ConvertUrlToFilenamePath(url)); }

// The _registered flag keeps a second Awake from adding the object to the updater twice. Without
// an Updater instance nothing is registered, and no results are polled from there.
void ServiceLoader::Awake() {
    _instance = this;
    _fetcher = std::make_unique<net::HttpFetcher>();
    if (Updater* updater = Updater::Instance(); updater && !_registered) {
        updater->Add(static_cast<ITick*>(this));
        _registered = true;
    }
}

// Leaves the updater before the fetcher goes, and clears _instance only if no newer loader has
// taken it over.
void ServiceLoader::OnDestroy() {
    if (Updater* updater = Updater::Instance(); updater && _registered) updater->Remove(static_cast<ITick*>(this));
    _registered = false;
    _fetcher.reset();
    if (_instance == this) _instance = nullptr;
}

// Asks the fetcher as well, so transfers that never enter the image queue count too.
bool ServiceLoader::IsBusy() const { return _currentTask || !_queueList.empty() || (_fetcher && _fetcher->Outstanding()); }

// Uses find, not operator[]: a query must not add an entry, because FreeTexture recognises an
// unknown URL by its absence.
int ServiceLoader::RefCount(const std::string& url) const {
    auto it = _countRefsMap.find(url);
    return it == _countRefsMap.end() ? 0 : it->second;
}

// Polling comes first, so a pause set by a finished image already loses this frame's time. With
// frames of 0.016 s, 0.05 goes to 0.034, 0.018, 0.002 and -0.014, and the next image starts on the
// fourth tick.
void ServiceLoader::Tick() {
    if (_fetcher) _fetcher->Poll();
    if (_pauseLeft >= 0.0f) {
        _pauseLeft -= engine::Time::unscaledDeltaTime();
        // A callback may have started an image while the pause was being set, or ResetLoadImage
        // may have emptied the queue, so both are checked again.
        if (_pauseLeft < 0.0f && !_currentTask && !_queueList.empty()) {
            TaskData next = std::move(_queueList.front());
            _queueList.pop_front();
            StartTask(std::move(next));
        }
    }
}

// A cached URL completes before this returns, so callers must be ready for the callback inside the
// call. Equal URLs are not merged: each waits its turn, and the later one finds the texture in
// StartTask. Each completed load adds one reference, to be given back with FreeTexture.
void ServiceLoader::LoadImage(const std::string& url, LoaderTable hashtable, TaskData::Complete callbackComplete,
                              TaskData::Fail callbackFail) {
    TaskData task{url, CachePath(url), std::move(hashtable), std::move(callbackComplete), std::move(callbackFail)};
    if (_texturesMap.count(url)) {
        FinishTask(task, _texturesMap[url]);
        return;
    }
    if (!_currentTask && _queueList.empty()) {
        StartTask(std::move(task));
        return;
    }
    _queueList.push_back(std::move(task));
    // A queue left idle (after StopAll) picks up again with the next request.
    if (!_currentTask && _pauseLeft < 0.0f) {
        // Takes the front, not the task just added, so an image interrupted by StopAll keeps its
        // place.
        TaskData next = std::move(_queueList.front());
        _queueList.pop_front();
        StartTask(std::move(next));
    }
}

// Checks the cache again because an earlier task for the same URL may have finished while this one
// waited. The task is moved out and _currentTask cleared before FinishTask, so its callback may
// call back into the loader.
void ServiceLoader::StartTask(TaskData task) {
    _currentTask = std::move(task);
    if (auto it = _texturesMap.find(_currentTask->Url); it != _texturesMap.end()) {
        TaskData done = std::move(*_currentTask);
        _currentTask.reset();
        FinishTask(done, it->second);
        StartNextAfterPause();
        return;
    }
    // With an error code the check does not throw; a path that cannot be examined counts as
    // missing and the image is fetched from the network.
    std::error_code ec;
    const bool fromNetwork = !fs::is_regular_file(_currentTask->Path, ec);
    // A cached file also goes through the fetcher, which puts its decoding on the worker as well.
    const std::string url = fromNetwork ? _currentTask->Url : net::HttpFetcher::FileUrl(_currentTask->Path);
    // Decoding and caching to disk happen on the worker, so a big picture costs no frame.
    auto decode = [fromNetwork, path = _currentTask->Path](net::FetchResult& r) {
        // Works on captured copies of the flag and path, never on the loader, whose members belong
        // to the main thread.
        engine::ImageData image;
        if (!engine::ImageData::Decode(r.body, image)) {
            r.ok = false;
            r.error = "not an image";
            return;
        }
        r.body.clear();
        // A failed cache write sets the error text but leaves ok true, so the image is still
        // delivered and OnImageFetched only logs the problem. The cached copy is JPEG whatever
        // format was downloaded.
        if (fromNetwork && !ServiceSaveData::WriteFileAtomic(path, image.EncodeJPG())) r.error = "cannot cache at " + path;
        r.extra = std::move(image);
    };
    _www = _fetcher->Fetch(url, [this](net::FetchResult& r) { OnImageFetched(r); }, Limits, decode);
}

void ServiceLoader::OnImageFetched(net::FetchResult& result) {
    _www = 0;
    if (!_currentTask) return;
    TaskData task = std::move(*_currentTask);
    // Cleared before the callbacks run, so a LoadImage made from one of them does not see this
    // task as still active.
    _currentTask.reset();
    // The pointer form of any_cast gives null for an empty or different value instead of throwing.
    const auto* image = std::any_cast<engine::ImageData>(&result.extra);
    if (!result.ok || !image) {
        FailTask(task, result.error);
        StartNextAfterPause();
        return;
    }
    if (!result.error.empty()) Log::E("ServiceLoader.LoadImage", result.error);
    // The texture is made here, on the main thread; the worker hands over plain image data only.
    FinishTask(task, engine::Texture2D::FromImage(*image));
    StartNextAfterPause();
}

// A negative pause means no start is scheduled; LoadImage reads it as a sign that it must start
// the queue itself.
void ServiceLoader::StartNextAfterPause() { _pauseLeft = _queueList.empty() ? -1.0f : NEXT_TASK_PAUSE_SECONDS; }

// Cached and fresh images both end here. The reference is counted before the callback, so the
// callback may already call FreeTexture. Going over MAX_CACHE_COUNT only warns; eviction happens
// in FreeTexture.
void ServiceLoader::FinishTask(const TaskData& task, std::shared_ptr<engine::Texture2D> image) {
    _texturesMap[task.Url] = image;
    const int refs = ++_countRefsMap[task.Url];
    Log::D("url = " + task.Url + "    refs count = " + std::to_string(refs));
    if (task.CallbackComplete) task.CallbackComplete(task.Url, task.Hashtable, image);
    const int count = CachedCount();
    if (count > MAX_CACHE_COUNT)
        engine::Debug::LogWarning("ServiceLoader.FinishTask: cache over " + std::to_string(count) + " need " +
                                  std::to_string(MAX_CACHE_COUNT));
    OnChangeCacheSize.Invoke(count);
}

// No reference is added, so a failed load owes no FreeTexture.
void ServiceLoader::FailTask(const TaskData& task, const std::string& why) {
    Log::E("ServiceLoader.LoadImage", "url = " + task.Url + "    error = " + why);
    if (task.CallbackFail) task.CallbackFail(task.Url, task.Hashtable);
}

// Drops one request for the URL, the running one first, otherwise the earliest queued; further
// duplicates stay. Neither callback of the dropped task is called from here. After cancelling the
// running image the next starts at once, without the pause.
void ServiceLoader::ResetLoadImage(const std::string& url) {
    if (_currentTask && _currentTask->Url == url) {
        _fetcher->Cancel(_www);
        _www = 0;
        _currentTask.reset();
        if (!_queueList.empty()) {
            TaskData next = std::move(_queueList.front());
            _queueList.pop_front();
            StartTask(std::move(next));
        }
        return;
    }
    auto it = std::find_if(_queueList.begin(), _queueList.end(), [&](const TaskData& t) { return t.Url == url; });
    if (it != _queueList.end()) _queueList.erase(it);
}

void ServiceLoader::StopAll() {
    if (_fetcher) _fetcher->CancelAll();
    _others.clear();
    _www = 0;
    // The interrupted image waits at the front of the queue for the next request.
    if (_currentTask) {
        _queueList.push_front(std::move(*_currentTask));
        _currentTask.reset();
    }
    // Keeps Tick from starting the queue again; only a later LoadImage does.
    _pauseLeft = -1.0f;
}

// For an extra holder of a texture; each call needs its own FreeTexture. An unknown URL gets an
// entry that starts at 1.
void ServiceLoader::IncRefForTexture(const std::string& url) { ++_countRefsMap[url]; }

// The count drops on each call, but the texture goes only when nobody holds it and the cache is
// over its limit. With 11 cached, going from 1 to 0 erases it and leaves 10; with 10 cached it
// stays at count 0, ready for reuse.
void ServiceLoader::FreeTexture(const std::string& url) {
    if (url.empty()) return;
    auto it = _countRefsMap.find(url);
    if (it == _countRefsMap.end()) {
        Log::E("ServiceLoader.FreeTexture", "Fail find count references -> " + url);
    } else if (--it->second <= 0 && CachedCount() > MAX_CACHE_COUNT) {
        _countRefsMap.erase(it);
        if (_texturesMap.erase(url)) Log::D("ServiceLoader.FreeTexture", "success destroy -> " + url);
        else Log::E("ServiceLoader.FreeTexture", "Fail remove texture -> not found");
    }
    OnChangeCacheSize.Invoke(CachedCount());
}

// Failure arrives as nullopt, which LoadData treats like unreadable JSON. done is called
// unchecked, so it must not be empty.
void ServiceLoader::LoadText(const std::string& url, std::function<void(std::optional<std::string>)> done) {
    _fetcher->Fetch(url, [url, done = std::move(done)](net::FetchResult& r) {
        if (!r.ok) {
            Log::E("ServiceLoader.LoadData", "url = " + url + "    error = " + r.error);
            done(std::nullopt);
            return;
        }
        done(TextOf(r.body));
    }, Limits);
}

// State of one LoadDataArray call, kept alive by the callback of the pending fetch. urls[i] is
// saved under paths[i], and next is the index still to be started.
struct DataArrayRun {
    std::vector<std::string> urls, paths;
    std::function<void(float, bool)> progress;
    std::size_t next = 0;
};

// Lists of different length are reported as finished straight away, so a caller waiting for true
// is not left hanging.
void ServiceLoader::LoadDataArray(std::vector<std::string> urls, std::vector<std::string> paths,
                                  std::function<void(float, bool)> progressCallback) {
    if (urls.size() != paths.size()) {
        Log::E("ServiceLoader.LoadJsonAndSave", "urls and paths differ in count");
        if (progressCallback) progressCallback(1.0f, true);
        return;
    }
    auto run = std::make_shared<DataArrayRun>(DataArrayRun{std::move(urls), std::move(paths), std::move(progressCallback)});
    LoadDataArrayStep(run);
}

// Fetches one entry, and its callback runs the next step, so entries are handled in order. Four
// URLs report 0, 0.25, 0.5 and 0.75 as each starts, then 1 with true. A failed or refused entry is
// logged and the run goes on, so true means finished, not that all were saved.
void ServiceLoader::LoadDataArrayStep(std::shared_ptr<DataArrayRun> run) {
    const std::size_t n = run->urls.size();
    if (run->next >= n) {
        if (run->progress) run->progress(1.0f, true);
        return;
    }
    const std::size_t i = run->next++;
    if (run->progress) run->progress(static_cast<float>(i) / static_cast<float>(n), false);
    _fetcher->Fetch(run->urls[i], [this, run, i](net::FetchResult& r) {
        if (r.ok) {
            // The storage service keeps the name inside its folder; a name that tries to leave is refused.
            const std::string& path = run->paths[i];
            if (path.find("..") != std::string::npos || (!path.empty() && path[0] == '/'))
                Log::E("ServiceLoader.LoadJsonAndSave", "refused path " + path);
            else
                ServiceSaveData::SaveText(TextOf(r.body), path);
        } else {
            Log::E("ServiceLoader.LoadJsonAndSave", "url = " + run->urls[i] + "    error = " + r.error);
        }
        LoadDataArrayStep(run);
    }, Limits);
}

// A cached file is reported before this returns. On failure the error is logged and
// callbackComplete is not called.
void ServiceLoader::LoadFile(const std::string& url,
                             std::function<void(const std::string& url, const std::string& path)> callbackComplete,
                             bool isText, bool needCheckCache) {
    const std::string path = CachePath(url);
    std::error_code ec;
    if (needCheckCache && fs::is_regular_file(path, ec)) {
        if (callbackComplete) callbackComplete(url, path);
        return;
    }
    // Written on the worker: a large file costs the main thread nothing.
    auto write = [path, isText](net::FetchResult& r) {
        // Text is copied to lose its byte-order mark; other files are written from the body
        // directly, without a copy.
        const std::string text = isText ? TextOf(r.body) : std::string();
        const bool saved = isText ? ServiceSaveData::WriteFileAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))
                                  : ServiceSaveData::WriteFileAtomic(path, std::span<const std::uint8_t>(r.body.data(), r.body.size()));
        r.body.clear();
        if (!saved) {
            // Turns a failed write into a failed fetch, so the callback below never reports a path
            // that was not written.
            r.ok = false;
            r.error = "cannot write " + path;
        }
    };
    _fetcher->Fetch(url, [url, path, callbackComplete](net::FetchResult& r) {
        if (!r.ok) {
            Log::E("ServiceLoader.LoadFile", "url = " + url + "    error = " + r.error);
            return;
        }
        if (callbackComplete) callbackComplete(url, path);
    }, Limits, write);
}

// Only success passes true. A refused path or failed download reports 0 with false, the same
// values as the opening call.
void ServiceLoader::LoadZipFolder(const std::string& url, const std::string& savePath,
                                  std::function<void(float, bool)> progressCallback) {
    if (progressCallback) progressCallback(0.0f, false);
    if (savePath.find("..") != std::string::npos || (!savePath.empty() && savePath[0] == '/')) {
        Log::E("ServiceLoader.LoadZipFolder", "refused path " + savePath);
        if (progressCallback) progressCallback(0.0f, false);
        return;
    }
    _fetcher->Fetch(url, [url, savePath, progressCallback](net::FetchResult& r) {
        if (!r.ok) {
            Log::E("ServiceLoader.LoadZipFolder", "url = " + url + "    error = " + r.error);
            if (progressCallback) progressCallback(0.0f, false);
            return;
        }
        const std::string path = ServiceSaveData::GetPath(savePath);
        ServiceSaveData::WriteFileAtomic(path, std::span<const std::uint8_t>(r.body.data(), r.body.size()));
        // The file is removed once this call returns, so the callback must not count on finding it
        // later.
        if (progressCallback) progressCallback(1.0f, true);
        // Nothing reads the archive's contents yet, so it is not kept.
        std::error_code ec;
        fs::remove(path, ec);
    }, Limits);
}

}  // namespace org::quorvel::framework::services
