#pragma once
// Web requests on a worker thread of their own (libcurl), results handed back on the main thread:
// the owner calls Poll() once a frame and each callback runs there. Every request is bounded:
// a total time, a body size, a number of redirects; only http, https and file URLs are fetched,
// and a redirect never leads to a file URL.
#include <any>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace org::quorvel::framework::net {

struct FetchLimits {
    long timeoutMs = 15000;
    long connectTimeoutMs = 5000;
    std::int64_t maxBytes = 32ll << 20;
    long maxRedirects = 5;
};

struct FetchResult {
    bool ok = false;
    long status = 0;            // HTTP status; 0 for file URLs and failures before an answer
    std::string error;          // why it failed, for the log
    std::vector<std::uint8_t> body;
    std::map<std::string, std::string> headers;  // of the last answer, names in lower case; kept on failures too
    std::any extra;             // whatever the worker step made of the body
};

class HttpFetcher {
public:
    using Callback = std::function<void(FetchResult&)>;
    // Runs on the worker after a successful transfer, for heavy work on the body (decoding,
    // writing to disk) that must not cost the main thread a frame. It must not log or touch the
    // game; it may set ok to false and say why in error.
    using WorkerStep = std::function<void(FetchResult&)>;

    HttpFetcher();
    ~HttpFetcher();  // stops the worker; pending callbacks are dropped
    HttpFetcher(const HttpFetcher&) = delete;
    HttpFetcher& operator=(const HttpFetcher&) = delete;

    // "file://" and the path with each part escaped, so names with '%', '#', '?' or spaces still read.
    static std::string FileUrl(const std::string& path);

    // Queues a request; returns its id (never 0).
    std::uint64_t Fetch(std::string url, Callback done, FetchLimits limits = {}, WorkerStep onWorker = {});
    // Drops a request: a queued one never runs, one in flight is aborted; its callback never runs.
    void Cancel(std::uint64_t id);
    void CancelAll();
    // Runs the callbacks of finished requests, on the caller's thread.
    void Poll();
    // Requests queued or in flight, and results not yet handed back.
    std::size_t Outstanding() const;

private:
    struct Job {
        std::uint64_t id;
        std::string url;
        Callback done;
        FetchLimits limits;
        WorkerStep onWorker;
    };
    struct Done {
        std::uint64_t id;
        Callback done;
        FetchResult result;
    };
    void Run();
    FetchResult Perform(const Job& job);
    bool IsCancelled(std::uint64_t id) const;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _queue;
    std::vector<Done> _finished;
    std::unordered_set<std::uint64_t> _cancelled;
    std::uint64_t _nextId = 1;
    std::uint64_t _running = 0;
    bool _stop = false;
    std::thread _worker;
};

}  // namespace org::quorvel::framework::net
