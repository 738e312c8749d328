/*
 * Moves reminders from a pending list to the desktop and keeps that list in a JSON file. Losing
 * focus feeds the authored entries through CreateNotif, while Init and Tick run ShowDue, which
 * takes out what is due and hands it to the notifier. Awake has to come first, since it supplies
 * the clock if none was set. Init has to come before any scheduling, since loading clears the
 * list.
 */
#include "framework/services/notifications/ServicePushNotifications.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Time.h"
#include "framework/log/Log.h"
#include "framework/services/save/ServiceSaveData.h"

namespace org::quorvel::framework::services {

namespace {
// Due times outlive the process in the file, so they need the wall clock; a steady clock has no
// epoch that holds across restarts.
std::int64_t SystemNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}
constexpr float CHECK_EVERY_SECONDS = 1.0f;
// A year: anything later is an authoring slip, not a reminder.
constexpr double MAX_MINUTES = 525600.0;
}  // namespace

void ServicePushNotifications::Awake() {
    _instance = this;
    if (!Now) Now = SystemNow;
    // The flag keeps a second Awake from registering twice. Without an Updater nothing is
    // registered here, and Init's check is then the one that shows reminders.
    if (Updater* updater = Updater::Instance(); updater && !_registered) {
        updater->Add(static_cast<ITick*>(this));
        _registered = true;
    }
}

void ServicePushNotifications::OnDestroy() {
    if (Updater* updater = Updater::Instance(); updater && _registered) updater->Remove(static_cast<ITick*>(this));
    _registered = false;
    // Cleared only if it still points here, so destroying an older object leaves a newer one in
    // place.
    if (_instance == this) _instance = nullptr;
}

void ServicePushNotifications::Init(const LocalPushesData& data) {
    _data = data;
    LoadPending();
    ShowDue();
}

void ServicePushNotifications::OnApplicationFocus(bool hasFocus) {
    Log::S("ServiceTimers.OnApplicationFocus", std::string("hasFocus = ") + (hasFocus ? "True" : "False"));
    // Each loss of focus restarts the delays: a 60 minute entry scheduled at 12:00 and again at
    // 12:30 comes due at 13:30.
    if (!hasFocus) CreateNotifs();
}

void ServicePushNotifications::OnApplicationPause(bool pauseStatus) {
    Log::S("ServiceTimers.OnApplicationPause", std::string("pauseStatus = ") + (pauseStatus ? "True" : "False"));
}

void ServicePushNotifications::CreateNotifs() {
    for (const LocalPushData& push : _data.LocalPushes) {
        if (push.Title.empty() || push.Description.empty()) continue;
        CreateNotif(push.Title, push.Description, push.Minutes);
    }
}

void ServicePushNotifications::CreateNotif(const std::string& title, const std::string& text, float minutes) {
    // NaN fails every comparison and would pass the two range tests, hence isfinite. Zero is
    // allowed and comes due at the next check. A refused entry leaves an earlier one of the same
    // title pending.
    if (!std::isfinite(minutes) || minutes < 0.0f || minutes > MAX_MINUTES) {
        Log::E("ServicePushNotifications.CreateNotif", "'" + title + "': delay out of range, not scheduled");
        return;
    }
    // Rounded, not cut: 0.7f is slightly below 0.7, so 0.7f * 60.0 gives 41.9999993, which must
    // become 42 seconds and not 41.
    const std::int64_t due = Now() + static_cast<std::int64_t>(std::llround(minutes * 60.0));
    std::erase_if(_pending, [&](const PendingNotification& p) { return p.Title == title; });
    _pending.push_back({title, text, due});
    SavePending();
}

void ServicePushNotifications::Tick() {
    // Real time: a paused match does not hold a reminder back.
    _sinceCheck += engine::Time::unscaledDeltaTime();
    if (_sinceCheck < CHECK_EVERY_SECONDS) return;
    // Reset to zero instead of lowered by the interval, so a frame of five seconds leads to one
    // check, not five.
    _sinceCheck = 0.0f;
    ShowDue();
}

void ServicePushNotifications::ShowDue() {
    // Read once for both passes below. With a second reading, an entry coming due in between would
    // be erased without having been copied for showing.
    const std::int64_t now = Now();
    std::vector<PendingNotification> due;
    for (const auto& p : _pending)
        if (p.DueUnixSeconds <= now) due.push_back(p);
    // Keeps the file from being rewritten at every check.
    if (due.empty()) return;
    std::erase_if(_pending, [&](const PendingNotification& p) { return p.DueUnixSeconds <= now; });
    // Saved before showing, so a reminder is shown once even if the game stops right after.
    SavePending();
    for (const auto& p : due) {
        // The entry has already left the list, so one the notifier refuses is not tried again.
        if (Notifier().Show(p.Title, p.Text)) Log::S("ServicePushNotifications", "shown '" + p.Title + "'");
    }
}

DesktopNotifier& ServicePushNotifications::Notifier() {
    // Made at the first showing, so a notifier set before then means the system one is never
    // created.
    if (!_notifier) _notifier = DesktopNotifier::CreateSystem("Corner Party");
    return *_notifier;
}

void ServicePushNotifications::LoadPending() {
    _pending.clear();
    const std::optional<std::string> text = ServiceSaveData::LoadText(FILE_NAME);
    if (!text) return;
    // With exceptions off, broken JSON yields a discarded value, which is not an array and so
    // counts as refused.
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    bool ok = j.is_array();
    if (ok) {
        for (const auto& e : j) {
            if (!e.is_object() || !e.contains("title") || !e["title"].is_string() || !e.contains("text") ||
                !e["text"].is_string() || !e.contains("due") || !e["due"].is_number_integer()) {
                // One bad entry refuses the whole list; the entries read before it are cleared
                // below.
                ok = false;
                break;
            }
            _pending.push_back({e["title"].get<std::string>(), e["text"].get<std::string>(), e["due"].get<std::int64_t>()});
        }
    }
    if (!ok) {
        _pending.clear();
        ServiceSaveData::SetAside(ServiceSaveData::GetPath(FILE_NAME), "ServicePushNotifications.Load",
                                  "expected a list of {title, text, due}");
    }
}

void ServicePushNotifications::SavePending() const {
    // Starts as an array so that an empty list is written as [] and not as null, which LoadPending
    // would refuse.
    nlohmann::json j = nlohmann::json::array();
    for (const auto& p : _pending) j.push_back({{"title", p.Title}, {"text", p.Text}, {"due", p.DueUnixSeconds}});
    ServiceSaveData::SaveText(j.dump(2), FILE_NAME);
}

}  // namespace org::quorvel::framework::services
