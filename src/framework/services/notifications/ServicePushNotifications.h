#pragma once
// Local reminders. When the game loses focus every authored entry with a title and a text is
// scheduled for its delay from now (a later scheduling of the same title replaces the earlier).
// Entries that come due while the game runs are shown on the desktop at once; those that came due
// while it was closed are shown at the next start. Pending entries are kept in "notifications.json".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "framework/boot/AppData.h"
#include "framework/services/notifications/DesktopNotifier.h"
#include "framework/updater/Updater.h"

namespace org::quorvel::framework::services {

struct PendingNotification {
    std::string Title;
    std::string Text;
    std::int64_t DueUnixSeconds = 0;
};

class ServicePushNotifications : public engine::Component, public ITick {
public:
    static constexpr const char* CHANNEL_ID = "default";
    static constexpr const char* FILE_NAME = "notifications.json";
    static ServicePushNotifications* Instance() { return _instance; }

    // Keeps the settings and shows what came due while the game was closed.
    void Init(const LocalPushesData& data);
    void CreateNotifs();
    void CreateNotif(const std::string& title, const std::string& text, float minutes);

    // Where the entries are shown; the desktop's own unless replaced (tests).
    void SetNotifier(std::unique_ptr<DesktopNotifier> notifier) { _notifier = std::move(notifier); }
    // The wall clock in Unix seconds; replaceable for tests.
    std::function<std::int64_t()> Now;

    const std::vector<PendingNotification>& Pending() const { return _pending; }
    const LocalPushesData& Data() const { return _data; }

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool pauseStatus) override;
    void Tick() override;

private:
    void ShowDue();
    void LoadPending();
    void SavePending() const;
    DesktopNotifier& Notifier();

    static inline ServicePushNotifications* _instance = nullptr;
    LocalPushesData _data;
    std::vector<PendingNotification> _pending;
    std::unique_ptr<DesktopNotifier> _notifier;
    float _sinceCheck = 0.0f;
    bool _registered = false;
};

}  // namespace org::quorvel::framework::services
