/*
 * Runs web and file requests one after another on a single worker thread and gives the results to
 * the thread that calls Poll. Fetch queues a job, Run takes it through Perform and the optional
 * worker step, and the result waits in _finished until Poll runs its callback. The queue, the
 * finished list, the cancel marks and the running id are shared between threads and guarded by
 * _mutex, which is never held during a transfer, a worker step or a callback. Failed requests are
 * delivered too, with ok false and a reason in error.
 */
#include "framework/net/HttpFetcher.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace org::quorvel::framework::net {

namespace {
struct Transfer {
    const HttpFetcher* fetcher;
    std::uint64_t id;
    std::int64_t maxBytes;
    std::vector<std::uint8_t>* body;
    // Set by OnData so that Perform can tell an oversized body from other write errors, since
    // libcurl reports both with the same code.
    bool tooLarge = false;
    std::function<bool()> cancelled;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Checked before the bytes are stored, so the body never grows past the limit; a body of
    // exactly maxBytes still passes. This also catches answers that did not announce their size in
    // advance.
    if (static_cast<std::int64_t>(t->body->size() + n) > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->body->insert(t->body->end(), data, data + n);
    return n;
}

// Each header line of every answer on the way (redirects too): only the last answer's are kept.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* headers = static_cast<std::map<std::string, std::string>*>(user);
    const std::size_t n = size * count;
    std::string line(data, n);
    // A status line opens a new answer, so the headers gathered from a redirect before it are
    // dropped.
    if (line.rfind("HTTP/", 0) == 0) {
        headers->clear();
        return n;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) return n;
    std::string name = line.substr(0, colon);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t start = line.find_first_not_of(" \t", colon + 1);
    // Trims blanks and the line end: "Content-Type: text/html\r\n" is stored as "content-type"
    // with "text/html". For an empty value such as "X-A:\r\n" the last kept character is the colon
    // itself, which lies before start, and the result is an empty string. A repeated name keeps
    // its last value.
    const std::size_t end = line.find_last_not_of(" \t\r\n");
    (*headers)[name] = start == std::string::npos || end < start ? std::string() : line.substr(start, end - start + 1);
    return n;
}

// A non-zero return makes libcurl abort the transfer. It is the only way to cancel when
// PerformCancellable has to fall back to curl_easy_perform.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancelled() ? 1 : 0;
}

// The transfer, looking at the cancel flag every few milliseconds: the progress callback alone
// comes only about once a second while a server keeps silent, and that second would hold up
// the game's exit.
CURLcode PerformCancellable(CURL* curl, const std::function<bool()>& cancelled) {
    CURLM* multi = curl_multi_init();
    if (!multi) return curl_easy_perform(curl);
    curl_multi_add_handle(multi, curl);
    CURLcode code = CURLE_OK;
    int running = 1;
    for (;;) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (!running) {
            int queued = 0;
            // The transfer's own result code comes only through this message queue, and it has to
            // be read before the handle is removed from the multi handle.
            while (CURLMsg* m = curl_multi_info_read(multi, &queued))
                if (m->msg == CURLMSG_DONE) code = m->data.result;
            break;
        }
        // Looked at after the finished check, so a transfer that completed in this pass keeps its
        // real result; Run still drops it if it was cancelled.
        if (cancelled()) {
            code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Waits at most 20 ms and wakes earlier on socket activity, which bounds the delay before
        // a cancel is noticed without spinning.
        curl_multi_poll(multi, nullptr, 0, 20, nullptr);
    }
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return code;
}

// Called from the constructor before the worker starts, so the global set-up is done before that
// thread uses libcurl. The static local makes it run once, however many fetchers are created.
void InitCurlOnce() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}
}  // namespace

std::string HttpFetcher::FileUrl(const std::string& path) {
    std::string url = "file://";
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (char* e = curl_easy_escape(nullptr, part.c_str(), static_cast<int>(part.size()))) {
            url += e;
            curl_free(e);
        }
        if (end == path.size()) break;
        url += '/';
        start = end + 1;
    }
    return url;
}

HttpFetcher::HttpFetcher() {
    InitCurlOnce();
    // Started in the body, when all the other members are ready for Run to use.
    _worker = std::thread([this] { Run(); });
}

HttpFetcher::~HttpFetcher() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
        if (_running) _cancelled.insert(_running);
        _queue.clear();
    }
    _wake.notify_all();
    // Joined outside the lock, because the worker needs the mutex to finish its round. A transfer
    // in flight is aborted, but a worker step already running is waited for.
    if (_worker.joinable()) _worker.join();
}

std::uint64_t HttpFetcher::Fetch(std::string url, Callback done, FetchLimits limits, WorkerStep onWorker) {
    std::uint64_t id;
    {
        std::lock_guard lock(_mutex);
        // Ids start at 1, which leaves 0 free to mean "nothing running" in _running.
        id = _nextId++;
        _queue.push_back({id, std::move(url), std::move(done), limits, std::move(onWorker)});
    }
    _wake.notify_one();
    return id;
}

void HttpFetcher::Cancel(std::uint64_t id) {
    std::lock_guard lock(_mutex);
    // The mark is set wherever the request is: it aborts a transfer in flight, and it stops a
    // result that Poll has already taken out of _finished but not yet delivered.
    _cancelled.insert(id);
    std::erase_if(_queue, [&](const Job& j) { return j.id == id; });
    std::erase_if(_finished, [&](const Done& d) { return d.id == id; });
}

void HttpFetcher::CancelAll() {
    std::lock_guard lock(_mutex);
    for (const Job& j : _queue) _cancelled.insert(j.id);
    if (_running) _cancelled.insert(_running);
    _queue.clear();
    _finished.clear();
}

bool HttpFetcher::IsCancelled(std::uint64_t id) const {
    std::lock_guard lock(_mutex);
    return _stop || _cancelled.count(id) != 0;
}

std::size_t HttpFetcher::Outstanding() const {
    std::lock_guard lock(_mutex);
    return _queue.size() + (_running ? 1 : 0) + _finished.size();
}

void HttpFetcher::Poll() {
    std::vector<Done> ready;
    {
        std::lock_guard lock(_mutex);
        // Takes the whole batch at once, so callbacks run without the lock and may call Fetch or
        // Cancel. Results that finish meanwhile wait for the next Poll.
        ready.swap(_finished);
    }
    for (Done& d : ready) {
        {
            // Cancelled between the worker finishing and this poll.
            std::lock_guard lock(_mutex);
            if (_cancelled.erase(d.id)) continue;
        }
        if (d.done) d.done(d.result);
    }
}

void HttpFetcher::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [&] { return _stop || !_queue.empty(); });
            if (_stop) return;
            job = std::move(_queue.front());
            _queue.pop_front();
            _running = job.id;
        }
        FetchResult result = Perform(job);
        if (result.ok && job.onWorker && !IsCancelled(job.id)) job.onWorker(result);
        // Clearing _running and adding to _finished happen under one lock, so Outstanding never
        // sees the request vanish in between. A cancelled one uses up its mark here and its
        // callback is dropped.
        std::lock_guard lock(_mutex);
        _running = 0;
        if (_cancelled.erase(job.id) || _stop) continue;
        _finished.push_back({job.id, std::move(job.done), std::move(result)});
    }
}

FetchResult HttpFetcher::Perform(const Job& job) {
    FetchResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "no transfer handle";
        return result;
    }
    // libcurl keeps raw pointers to t, errorText and the result's headers, so all of them must
    // outlive the handle.
    Transfer t{this, job.id, job.limits.maxBytes, &result.body, false, [this, id = job.id] { return IsCancelled(id); }};
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // Keeps libcurl from using signals for its timeouts, which would be unsuitable in a process
    // with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, job.limits.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, job.limits.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, job.limits.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &result.headers);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "cornerparty");
    const CURLcode code = PerformCancellable(curl, t.cancelled);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);

    // Tested first, because an abort by OnData also arrives as a failed code and would otherwise
    // be reported as a plain write error.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "answer larger than " + std::to_string(job.limits.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        result.error = errorText[0] ? errorText : curl_easy_strerror(code);
    } else if (result.status >= 400) {
        // libcurl counts an HTTP error page as a successful transfer, so the status has to be
        // checked separately. File URLs have status 0 and pass.
        result.error = "HTTP " + std::to_string(result.status);
    } else {
        result.ok = true;
        return result;
    }
    // A partial body or an error page is not handed on; the status and headers stay for the
    // caller.
    result.body.clear();
    return result;
}

}  // namespace org::quorvel::framework::net
