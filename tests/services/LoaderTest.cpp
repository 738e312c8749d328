// The content loader against a server on 127.0.0.1: the image cache and its reference counts,
// files read from disk instead of the network, and every kind of bad answer ending in a clear
// failure with nothing written outside the data folder.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "LocalServer.h"
#include "ServicesFixture.h"
#include "engine/render/ImageData.h"
#include "engine/render/Texture2D.h"
#include "framework/services/loader/ServiceLoader.h"

namespace services_test {

using org::quorvel::framework::services::LoaderTable;
using org::quorvel::framework::services::ServiceLoader;
using org::quorvel::framework::services::TaskData;
namespace fs = std::filesystem;

namespace {
// Makes a 4 by 4 opaque grey PNG whose shade is seed * 20, so seed 3 gives 60. The shade is kept
// in eight bits: seeds 0 to 12 fit, and 13 would wrap from 260 to 4.
std::string SmallPng(int seed) {
    const auto v = static_cast<std::uint8_t>(seed * 20);
    engine::ImageData img(4, 4, engine::Color32(v, v, v, 255));
    const auto bytes = img.EncodePNG();
    return std::string(bytes.begin(), bytes.end());
}

// Every file under the folder's parent that is not inside the folder.
std::vector<fs::path> FilesOutside(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    // Collects only entries directly in the parent folder whose name starts with cp_loader_escape;
    // rfind with position 0 is a prefix test. If the folder cannot be opened, ec takes the error
    // and the list stays empty.
    for (const auto& e : fs::directory_iterator(folder.parent_path(), ec))
        if (e.path().filename().string().rfind("cp_loader_escape", 0) == 0) out.push_back(e.path());
    return out;
}
}  // namespace

// Gives each case a ServiceLoader and a local server with twelve small images, /img0.png to
// /img11.png. The handlers run on the server's threads while the test steps frames on its own, so
// the hits counter they share is atomic.
class LoaderTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        loader = boot_->AddComponent<ServiceLoader>();
        // Short enough that /slow, which sleeps 2500 ms, runs into it.
        loader->Limits.timeoutMs = 1500;
        for (int i = 0; i < 12; ++i) {
            const std::string png = SmallPng(i);
            // png is captured by value because the loop variable is gone by the time a request
            // arrives.
            server.server.Get("/img" + std::to_string(i) + ".png", [this, png](const httplib::Request&, httplib::Response& res) {
                ++hits;
                // Keeps a download in flight for a while, so requests made close together overlap.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                res.set_content(png, "image/png");
            });
        }
    }
    // Frames until the condition holds, at most a few seconds of wall time.
    bool RunUntil(const std::function<bool()>& done, int seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    LocalServer server;
    ServiceLoader* loader = nullptr;
    std::atomic<int> hits{0};
};

// Both calls are made before the test steps a frame, while the first download is still under way.
// The loader must join them: one hit on the server, two references, and the same texture for both
// callbacks.
TEST_F(LoaderTest, TwoRequestsForOneUrlDownloadOnceAndCountTwoReferences) {
    int completes = 0;
    const std::string url = server.Url("/img0.png");
    std::shared_ptr<engine::Texture2D> first, second;
    loader->LoadImage(url, {{"n", 1}}, [&](const std::string&, const LoaderTable& t, auto img) {
        EXPECT_EQ(std::any_cast<int>(t.at("n")), 1) << "the caller's data comes back unchanged";
        first = img;
        ++completes;
    });
    loader->LoadImage(url, {}, [&](const std::string&, const LoaderTable&, auto img) {
        second = img;
        ++completes;
    });
    ASSERT_TRUE(RunUntil([&] { return completes == 2; }));
    EXPECT_EQ(hits.load(), 1);
    EXPECT_EQ(loader->RefCount(url), 2);
    EXPECT_EQ(first, second);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 4);
    // Cached on disk where the data folder keeps it, under the URL made into one file name.
    EXPECT_TRUE(fs::is_regular_file(ServiceLoader::CachePath(url)));
    EXPECT_EQ(fs::path(ServiceLoader::CachePath(url)).parent_path(), dir_);
}

// The planted file is 2 by 2 while the server's image is 4 by 4, so a width of 2 proves that the
// pixels came from disk. It holds JPEG bytes under a name made from a .png address, and must load
// all the same.
TEST_F(LoaderTest, AFileAlreadyOnDiskIsReadInsteadOfTheNetwork) {
    const std::string url = server.Url("/img1.png");
    engine::ImageData img(2, 2, engine::Color32(200, 200, 200, 255));
    const auto jpg = img.EncodeJPG();
    // The temporary stream closes at the end of this statement, so the whole file is written
    // before LoadImage looks for it.
    std::ofstream(ServiceLoader::CachePath(url), std::ios::binary).write(reinterpret_cast<const char*>(jpg.data()), jpg.size());
    std::shared_ptr<engine::Texture2D> got;
    loader->LoadImage(url, {}, [&](const std::string&, const LoaderTable&, auto t) { got = t; });
    ASSERT_TRUE(RunUntil([&] { return got != nullptr; }));
    EXPECT_EQ(hits.load(), 0);
    EXPECT_EQ(got->width(), 2);
}

// Each image is loaded once and so has one reference. The limit shows when a reference is freed:
// at eleven cached the image goes, at ten it stays with a count of 0.
TEST_F(LoaderTest, UnreferencedImagesStayUntilTheCacheHoldsMoreThanTen) {
    int done = 0;
    for (int i = 0; i < 11; ++i)
        loader->LoadImage(server.Url("/img" + std::to_string(i) + ".png"), {}, [&](auto&&...) { ++done; });
    ASSERT_TRUE(RunUntil([&] { return done == 11; }));
    EXPECT_EQ(loader->CachedCount(), 11);
    // With eleven cached, freeing the only reference destroys the image.
    loader->FreeTexture(server.Url("/img0.png"));
    EXPECT_FALSE(loader->IsCached(server.Url("/img0.png")));
    EXPECT_EQ(loader->CachedCount(), 10);
    // With ten, an unreferenced image is kept.
    loader->FreeTexture(server.Url("/img1.png"));
    EXPECT_TRUE(loader->IsCached(server.Url("/img1.png")));
    EXPECT_EQ(loader->RefCount(server.Url("/img1.png")), 0);
}

// Runs one bad address after another through the same loader, so a failure must also leave it able
// to take the next request. Each must end in one fail callback carrying the address as given, no
// complete callback and no cached image.
TEST_F(LoaderTest, BadAnswersFailCleanlyThroughTheFailCallback) {
    auto& s = server.server;
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    s.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        res.set_content("late", "text/plain");
    });
    s.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(1000, "image/png", [](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset > 0) return false;  // the connection drops after ten bytes
            sink.write("0123456789", 10);
            return true;
        });
    });
    s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
        // 200 MB, made as it is sent: the loader must stop reading long before the end.
        res.set_content_provider(200ll << 20, "application/octet-stream", [](size_t offset, size_t length, httplib::DataSink& sink) {
            static const std::string block(64 << 10, 'x');
            return sink.write(block.data(), std::min(length, block.size()));
        });
    });
    s.Get("/loop", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.Url("/loop")); });
    s.Get("/tofile", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
    s.Get("/notimage", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });

    const fs::path escape = dir_.parent_path() / "cp_loader_escape";
    // The last four try a path that climbs out of the data folder, a bare parent name, an empty
    // address and a scheme that is not HTTP.
    const std::vector<std::string> urls = {
        server.Url("/missing"), server.Url("/broken"),  server.Url("/slow"),
        server.Url("/truncated"), server.Url("/huge"), server.Url("/loop"),
        server.Url("/tofile"),    server.Url("/notimage"),
        server.Url("/../../cp_loader_escape"), "..", "", "ftp://127.0.0.1/x.png",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        int fails = 0, completes = 0;
        loader->LoadImage(url, {}, [&](auto&&...) { ++completes; }, [&](const std::string& u, const LoaderTable&) {
            EXPECT_EQ(u, url);
            ++fails;
        });
        // Waiting for IsBusy to clear matters because the callbacks write to this round's local
        // counters. The five frames after it give an unwanted second callback time to show up.
        ASSERT_TRUE(RunUntil([&] { return fails + completes > 0 && !loader->IsBusy(); }));
        Frames(5);
        EXPECT_EQ(fails, 1) << "the fail callback runs exactly once";
        EXPECT_EQ(completes, 0);
        EXPECT_FALSE(loader->IsCached(url));
        // The cache file of any URL is a plain name inside the data folder.
        EXPECT_EQ(fs::path(ServiceLoader::CachePath(url)).parent_path(), dir_);
    }
    // Files too: a path-like URL is one name in the data folder, never a path out of it.
    bool fileDone = false;
    loader->LoadFile(server.Url("/img2.png"), [&](const std::string&, const std::string& path) {
        EXPECT_EQ(fs::path(path).parent_path(), dir_);
        EXPECT_TRUE(fs::is_regular_file(path)) << "the reported path is the written one";
        fileDone = true;
    }, false);
    ASSERT_TRUE(RunUntil([&] { return fileDone; }));
    EXPECT_FALSE(fs::exists(escape));
    EXPECT_TRUE(FilesOutside(dir_).empty());
}

// Three records give four progress reports: the second carries 1/3, and the last has end set even
// though the middle record, /nothing, has no handler and is answered with 404.
TEST_F(LoaderTest, JsonRecordsAndFilesCompleteOrFail) {
    server.server.Get("/data.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("\xEF\xBB\xBF{\"a\": 1}", "application/json");
    });
    server.server.Get("/list", [](const httplib::Request&, httplib::Response& res) { res.set_content("[1, 2]", "application/json"); });
    std::vector<std::pair<float, bool>> progress;
    loader->LoadDataArray({server.Url("/data.json"), server.Url("/nothing"), server.Url("/list")}, {"a.json", "b.json", "c.json"},
                          [&](float p, bool end) { progress.push_back({p, end}); });
    ASSERT_TRUE(RunUntil([&] { return !progress.empty() && progress.back().second; }));
    ASSERT_EQ(progress.size(), 4u);
    EXPECT_FLOAT_EQ(progress[1].first, 1.0f / 3.0f);
    const fs::path saved = dir_ / "org.quorvel.cornerparty";
    std::ifstream a(saved / "a.json");
    std::string text((std::istreambuf_iterator<char>(a)), {});
    EXPECT_EQ(text, "{\"a\": 1}") << "the byte-order mark is dropped";
    EXPECT_FALSE(fs::exists(saved / "b.json")) << "a failed download is logged and skipped";
    EXPECT_TRUE(fs::exists(saved / "c.json"));

    // Second time round the file is on disk and no download happens.
    bool got = false;
    loader->LoadFile(server.Url("/img3.png"), [&](auto&&...) { got = true; }, false);
    ASSERT_TRUE(RunUntil([&] { return got; }));
    const int before = hits.load();
    got = false;
    loader->LoadFile(server.Url("/img3.png"), [&](auto&&...) { got = true; }, false);
    // The test has run no frame since the call, so a file already on disk is reported before
    // LoadFile returns. /img3.png is the only counted image requested in this case, so hits stays
    // at 1.
    EXPECT_TRUE(got);
    EXPECT_EQ(hits.load(), before);
}

TEST(TaskDataTest, UrlsBecomeOneSafeFileName) {
    EXPECT_EQ(TaskData::ConvertUrlToFilenamePath("http://a.b/c/d.png"), "http___a.b_c_d.png");
    // An empty name, or a lone . or .., cannot name a file in the folder, so these get the url_
    // prefix.
    for (const char* url : {"", ".", ".."}) {
        const std::string name = TaskData::ConvertUrlToFilenamePath(url);
        EXPECT_EQ(name.rfind("url_", 0), 0u) << url;
    }
    EXPECT_EQ(TaskData::ConvertUrlToFilenamePath("../../x"), ".._.._x");
    const std::string longUrl(500, 'a');
    // A 500 character address must shrink to at most 200, and to the same name each time, or a
    // file saved earlier would not be found again.
    EXPECT_LE(TaskData::ConvertUrlToFilenamePath(longUrl).size(), 200u);
    EXPECT_EQ(TaskData::ConvertUrlToFilenamePath(longUrl), TaskData::ConvertUrlToFilenamePath(longUrl)) << "stable";
}

}  // namespace services_test
