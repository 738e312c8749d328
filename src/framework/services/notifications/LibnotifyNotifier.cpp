/*
 * Shows a title and a text as a desktop notification through libnotify. If the library could not
 * be initialised at construction, Show refuses each call without trying again.
 */
#include <libnotify/notify.h>

#include "framework/log/Log.h"
#include "framework/services/notifications/DesktopNotifier.h"

namespace org::quorvel::framework::services {

namespace {
class LibnotifyNotifier : public DesktopNotifier {
public:
    explicit LibnotifyNotifier(const std::string& appName) { _ready = notify_is_initted() || notify_init(appName.c_str()); }
    ~LibnotifyNotifier() override {
        if (_ready && notify_is_initted()) notify_uninit();
    }
    bool Show(const std::string& title, const std::string& text) override {
        if (!_ready) return false;
        NotifyNotification* n = notify_notification_new(title.c_str(), text.c_str(), "org.quorvel.cornerparty");
        GError* error = nullptr;
        // A failed show may leave error unset, so the message is read and freed only when there is
        // one.
        const bool shown = notify_notification_show(n, &error);
        if (!shown) {
            Log::E("DesktopNotifier.Show", std::string("no notification service: ") + (error ? error->message : "unknown"));
            if (error) g_error_free(error);
        }
        // Drops the reference Show holds; the popup belongs to the notification server and does
        // not need this object any more.
        g_object_unref(G_OBJECT(n));
        return shown;
    }

private:
    bool _ready = false;
};
}  // namespace

std::unique_ptr<DesktopNotifier> DesktopNotifier::CreateSystem(const std::string& appName) {
    return std::make_unique<LibnotifyNotifier>(appName);
}

}  // namespace org::quorvel::framework::services
