/*
 * Gets creatives from an ad server and feeds them to the shared ad objects. Load makes two fetches
 * in a row, first the JSON answer and then the picture it names, and passes on a creative only
 * when both have been accepted. ReportImpression sends its request and waits for nothing.
 * SourceFor connects the two to an ad through weak pointers, so ads do not keep the network alive.
 * The network itself must be owned by a shared_ptr before it creates ads.
 */
#include "framework/services/ads/http/HttpAdNetwork.h"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "framework/log/Log.h"
#include "framework/services/ads/house/PresentedAds.h"

namespace org::quorvel::framework::services::ads {

namespace {
constexpr std::size_t MAX_URL = 2048;
constexpr std::size_t MAX_ID = 128;

bool IsWebAddress(const std::string& url) {
    // rfind with position 0 is a starts-with test. It is case-sensitive, so a scheme in capitals
    // is refused; an address of exactly 2048 characters still passes.
    return url.size() <= MAX_URL && (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) &&
           url.find_first_of(" \t\r\n") == std::string::npos;
}

// Carries the decoded image in the fetch result's extra field, from the picture check to the
// callback that finishes the load.
struct DecodedPicture {
    engine::ImageData image;
};
}  // namespace

std::string UrlEncode(const std::string& text) {
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a negative char would be undefined for isalnum and would index
    // outside HEX.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High four bits first, then the low four: a space, 0x20, becomes %20.
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

bool ParseCreativeAnswer(const std::string& body, const HttpAdLimits& limits, AdCreative& out, double& duration,
                         std::string& imageUrl, std::string& error) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
    // tests for.
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return error = "the answer is not a JSON object", false;
    const auto image = j.find("image");
    if (image == j.end() || !image->is_string() || !IsWebAddress(image->get<std::string>()))
        return error = "\"image\" must be an http or https address", false;
    // Outputs are filled in as the fields pass, so after a false return some may already be set
    // and none should be used.
    imageUrl = image->get<std::string>();
    // Stays 0 when the answer has no duration, which makes the ad use its source's default time.
    // An explicit null is refused here, while null for "click" or "id" counts as absent.
    duration = 0.0;
    if (auto d = j.find("duration"); d != j.end()) {
        if (!d->is_number() || !std::isfinite(d->get<double>()) || d->get<double>() < limits.minDuration ||
            d->get<double>() > limits.maxDuration)
            return error = "\"duration\" must be a number of seconds from 1 to 60", false;
        duration = d->get<double>();
    }
    out.clickUrl.clear();
    if (auto c = j.find("click"); c != j.end() && !c->is_null()) {
        if (!c->is_string() || !IsWebAddress(c->get<std::string>()))
            return error = "\"click\" must be an http or https address", false;
        out.clickUrl = c->get<std::string>();
    }
    out.id.clear();
    if (auto i = j.find("id"); i != j.end() && !i->is_null()) {
        if (!i->is_string() || i->get<std::string>().size() > MAX_ID)
            return error = "\"id\" must be a text of at most 128 characters", false;
        out.id = i->get<std::string>();
    }
    return true;
}

HttpAdNetwork::HttpAdNetwork(AdScheduler& scheduler, std::string url, HttpAdLimits limits)
    : _scheduler(scheduler), _url(std::move(url)), _limits(limits) {}

std::string HttpAdNetwork::Query(const std::string& params) const {
    // A configured address may already carry a query: "ads?app=7" continues with "&", plain "ads"
    // with "?".
    return _url + (_url.find('?') == std::string::npos ? "?" : "&") + params;
}

void HttpAdNetwork::Load(const std::string& format, const std::string& unitId, Loaded done) {
    if (!IsWebAddress(_url)) {
        Log::E("HttpAdNetwork.Load", "the ad server address must be http or https: '" + _url + "'");
        return done(nullptr, 0.0, "no ad server");
    }
    // A strong pointer here would form a cycle while a fetch is pending: the network owns the
    // fetcher, which holds this callback.
    std::weak_ptr<HttpAdNetwork> weak = weak_from_this();
    const std::string ask = Query("format=" + UrlEncode(format) + "&unit=" + UrlEncode(unitId));
    _fetcher.Fetch(ask, [weak, done = std::move(done)](net::FetchResult& r) mutable {
        auto self = weak.lock();
        if (!self) return;
        // ok and status are separate tests: a request can complete and still bring a status other
        // than 200.
        if (!r.ok || r.status != 200) {
            const std::string why = !r.ok ? r.error : "status " + std::to_string(r.status);
            Log::E("HttpAdNetwork.Load", "no creative: " + why);
            return done(nullptr, 0.0, why);
        }
        // Shared by both callbacks: the id and click address are filled in now, the picture when
        // the second fetch ends. Callers receive it as const.
        auto creative = std::make_shared<AdCreative>();
        double duration = 0.0;
        std::string imageUrl, error;
        if (!ParseCreativeAnswer(std::string(r.body.begin(), r.body.end()), self->_limits, *creative, duration, imageUrl,
                                 error)) {
            Log::E("HttpAdNetwork.Load", "refused answer: " + error);
            return done(nullptr, 0.0, error);
        }
        // Copied so that the picture check does not have to reach into the network object.
        const int maxSide = self->_limits.maxPictureSide;
        self->_fetcher.Fetch(
            imageUrl,
            [creative, duration, done = std::move(done)](net::FetchResult& p) {
                if (!p.ok) {
                    Log::E("HttpAdNetwork.Load", "no picture: " + p.error);
                    return done(nullptr, 0.0, p.error);
                }
                // The cast throws unless the check below has stored a DecodedPicture, so the test
                // of ok has to stay ahead of it.
                creative->picture = std::move(std::any_cast<DecodedPicture&>(p.extra).image);
                done(creative, duration, {});
            },
            self->_limits.picture,
            [maxSide](net::FetchResult& p) {
                DecodedPicture decoded;
                if (!engine::ImageData::Decode(p.body, decoded.image) || decoded.image.empty()) {
                    p.ok = false;
                    p.error = "the picture is not a PNG, JPEG, BMP or TGA image";
                    return;
                }
                // Either side alone can fail the picture: with a limit of 4096, 4096 by 4096
                // passes and 4097 by 10 does not.
                if (decoded.image.width > maxSide || decoded.image.height > maxSide) {
                    p.ok = false;
                    p.error = "the picture is larger than " + std::to_string(maxSide) + " pixels a side";
                    return;
                }
                p.extra = std::move(decoded);
            });
    }, _limits.answer);
}

// A failed report is logged and not retried. The callback captures nothing, so it does not depend
// on the network or the ad.
void HttpAdNetwork::ReportImpression(const std::string& format, const std::string& unitId, const std::string& creativeId) {
    if (!IsWebAddress(_url)) return;
    _fetcher.Fetch(Query("event=impression&format=" + UrlEncode(format) + "&unit=" + UrlEncode(unitId) +
                         "&id=" + UrlEncode(creativeId)),
                   [](net::FetchResult& r) {
                       if (!r.ok || r.status != 200)
                           Log::E("HttpAdNetwork.ReportImpression", r.ok ? "status " + std::to_string(r.status) : r.error);
                   },
                   _limits.answer);
}

namespace {
AdSource SourceFor(const std::shared_ptr<HttpAdNetwork>& network, const std::string& format, const std::string& unitId) {
    AdSource source;
    source.scheduler = &network->scheduler();
    std::weak_ptr<HttpAdNetwork> weak = network;
    source.load = [weak, format, unitId](std::function<void(LoadOutcome)> done) {
        auto self = weak.lock();
        if (!self) return;
        self->Load(format, unitId, [done = std::move(done)](std::shared_ptr<const AdCreative> c, double seconds,
                                                            const std::string& error) {
            LoadOutcome outcome;
            // Load signals failure with a null creative. This has to be read before the next line
            // moves the pointer away.
            outcome.ok = c != nullptr;
            outcome.creative = std::move(c);
            outcome.seconds = seconds;
            outcome.error = error;
            done(std::move(outcome));
        });
    };
    source.shown = [weak, format, unitId](const AdCreative* creative) {
        // A report is skipped once the network is gone; a null creative is reported with an empty
        // id.
        if (auto self = weak.lock()) self->ReportImpression(format, unitId, creative ? creative->id : std::string());
    };
    return source;
}
}  // namespace

std::shared_ptr<BannerView> HttpAdNetwork::CreateBannerView(const std::string& unitId, bool top) {
    return MakePresentedBanner(SourceFor(shared_from_this(), "banner", unitId), top);
}

std::shared_ptr<InterstitialAd> HttpAdNetwork::CreateInterstitial(const std::string& unitId) {
    return MakePresentedInterstitial(SourceFor(shared_from_this(), "interstitial", unitId));
}

std::shared_ptr<RewardedAd> HttpAdNetwork::CreateRewarded(const std::string& unitId) {
    return MakePresentedRewarded(SourceFor(shared_from_this(), "rewarded", unitId));
}

}  // namespace org::quorvel::framework::services::ads
