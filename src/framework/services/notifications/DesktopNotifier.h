#pragma once
// Shows one notification now, on the desktop's notification service. Swappable so tests and
// machines without a desktop session can stand in.
#include <memory>
#include <string>

namespace org::quorvel::framework::services {

class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    // False when it could not be shown (no notification service running, for one).
    virtual bool Show(const std::string& title, const std::string& text) = 0;

    // The desktop's own (the freedesktop notification service over D-Bus, through libnotify).
    static std::unique_ptr<DesktopNotifier> CreateSystem(const std::string& appName);
};

}  // namespace org::quorvel::framework::services
