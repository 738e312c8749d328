#pragma once
// Content by URL: images into a reference-counted cache backed by files in the data folder (one
// image download at a time, in request order), JSON records, JSON and other files saved to disk,
// archives. Transfers run on a worker thread; every callback runs on the main thread, in Tick.
//
// A failed image download calls its fail callback once and the next queued image starts. LoadFile
// reports the very path it wrote: the data folder + "/" + the URL made into one file name. No URL
// ever names a file outside the data folder.
#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "framework/net/HttpFetcher.h"
#include "framework/services/save/ServiceSaveData.h"
#include "framework/updater/Updater.h"

namespace engine {
class Texture2D;
}

namespace org::quorvel::framework::services {

using LoaderTable = std::map<std::string, std::any>;

struct TaskData {
    using Complete = std::function<void(const std::string& url, const LoaderTable& table, std::shared_ptr<engine::Texture2D>)>;
    using Fail = std::function<void(const std::string& url, const LoaderTable& table)>;

    std::string Url;
    std::string Path;
    LoaderTable Hashtable;
    Complete CallbackComplete;
    Fail CallbackFail;

    // ":" and "/" become "_". Names that would still step out of the folder ("", ".", "..") or are
    // too long for a file system become a stable hashed name.
    static std::string ConvertUrlToFilenamePath(std::string_view url);
};

class ServiceLoader : public engine::Component, public ITick {
public:
    static constexpr int MAX_CACHE_COUNT = 10;
    static ServiceLoader* Instance() { return _instance; }

    engine::Event<int> OnChangeCacheSize;

    void LoadImage(const std::string& url, LoaderTable hashtable, TaskData::Complete callbackComplete,
                   TaskData::Fail callbackFail = {});
    void ResetLoadImage(const std::string& url);
    void StopAll();
    void FreeTexture(const std::string& url);
    void IncRefForTexture(const std::string& url);

    // Downloads JSON and reads it into T (JsonRecord<T>); a byte-order mark is skipped.
    template <class T>
    void LoadData(const std::string& url, std::function<void(T)> callbackComplete, std::function<void()> callbackFail = {}) {
        LoadText(url, [complete = std::move(callbackComplete), fail = callbackFail](std::optional<std::string> text) {
            T record{};
            if (text && JsonRecord<T>::Read(*text, record)) {
                if (complete) complete(std::move(record));
            } else if (fail) {
                fail();
            }
        });
    }
    void LoadDataArray(std::vector<std::string> urls, std::vector<std::string> paths,
                       std::function<void(float, bool)> progressCallback);
    void LoadFile(const std::string& url, std::function<void(const std::string& url, const std::string& path)> callbackComplete,
                  bool isText, bool needCheckCache = true);
    void LoadZipFolder(const std::string& url, const std::string& savePath, std::function<void(float, bool)> progressCallback);

    // The limits every transfer gets (tests lower them).
    net::FetchLimits Limits;

    int CachedCount() const { return static_cast<int>(_texturesMap.size()); }
    int RefCount(const std::string& url) const;
    bool IsCached(const std::string& url) const { return _texturesMap.count(url) != 0; }
    bool IsBusy() const;
    std::size_t QueueCount() const { return _queueList.size(); }
    // Local file that caches a URL's image.
    static std::string CachePath(std::string_view url);

    void Awake() override;
    void OnDestroy() override;
    void Tick() override;

private:
    void StartTask(TaskData task);
    void OnImageFetched(net::FetchResult& result);
    void FinishTask(const TaskData& task, std::shared_ptr<engine::Texture2D> image);
    void FailTask(const TaskData& task, const std::string& why);
    void StartNextAfterPause();
    void LoadText(const std::string& url, std::function<void(std::optional<std::string>)> done);
    void LoadDataArrayStep(std::shared_ptr<struct DataArrayRun> run);

    static inline ServiceLoader* _instance = nullptr;
    std::unique_ptr<net::HttpFetcher> _fetcher;
    std::deque<TaskData> _queueList;
    std::optional<TaskData> _currentTask;
    std::uint64_t _www = 0;  // the image request in flight
    float _pauseLeft = -1.0f;  // real time before the next queued image starts
    std::map<std::string, std::shared_ptr<engine::Texture2D>> _texturesMap;
    std::map<std::string, int> _countRefsMap;
    std::vector<std::uint64_t> _others;  // data, file and archive requests in flight
    bool _registered = false;
};

}  // namespace org::quorvel::framework::services
