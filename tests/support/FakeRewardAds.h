#pragma once
// A rewarded-video network for tests: one slot "reward" whose availability the test sets, and a
// chosen outcome for every video shown (watched, failed, or left running until the test ends it).
#include <memory>
#include <string>
#include <vector>

#include "framework/services/ads/ServiceAds.h"

namespace test_support {

class FakeRewardAds : public org::quorvel::framework::services::RewardWrappepAbstract {
public:
    enum class Outcome { Watched, Failed, Hold };

    // Stands a fresh fake in for the ad network; Remove() takes it away again.
    static std::shared_ptr<FakeRewardAds> Install(bool available = true, Outcome outcome = Outcome::Watched) {
        auto fake = std::make_shared<FakeRewardAds>();
        fake->available = available;
        fake->outcome = outcome;
        auto data = std::make_shared<org::quorvel::framework::AdsData>();
        data->Reward.Ads.push_back({"reward", "test", "test"});
        org::quorvel::framework::services::ServiceAds::Instance().Init(data, false, nullptr, nullptr, fake);
        return fake;
    }
    static void Remove() { org::quorvel::framework::services::ServiceAds::Instance().Reset(); }

    void Init(const org::quorvel::framework::AdData&) override {}
    bool Request(const std::string&) override { return true; }
    bool IsAvailable(const std::string&) override { return available; }
    bool Show(const std::string& name, AdCallback complete, AdCallback fail) override {
        shown.push_back(name);
        if (!available) return false;
        if (outcome == Outcome::Watched && complete) complete();
        if (outcome == Outcome::Failed && fail) fail();
        if (outcome == Outcome::Hold) {
            heldComplete = std::move(complete);
            heldFail = std::move(fail);
        }
        return true;
    }
    // Tells every listener the slot changed.
    void SetAvailable(bool value) {
        available = value;
        Refresh("reward", value);
    }

    bool available = true;
    Outcome outcome = Outcome::Watched;
    std::vector<std::string> shown;
    AdCallback heldComplete, heldFail;
};

}  // namespace test_support
