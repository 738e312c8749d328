#pragma once
// The console's log view: shows the newest shown entries of Log::Logs.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework {

class DebugScrollView : public engine::Component {
public:
    static constexpr int MAX_LOGS_COUNT = 100;

    void Awake() override;
    void Start() override { RefreshLogs(); }
    void OnEnable() override;

    void RefreshLogs();
    void ChangeEnabledType(Log::LogType type, bool enabled);
    bool GetEnabledType(Log::LogType type) const;
    void ClearText();
    void SetAutoScroll(bool on);

    // The rich text the view shows.
    const std::string& text() const { return _debugText; }
    // Set by the console's layout to push the text into its text widget.
    std::function<void(const std::string&)> onTextChanged;
    std::function<void()> onScrollToBottom;

    bool _autoScrollToggle = true;
    std::vector<Log::LogType> _showTypes;

private:
    std::string _debugText;
    bool _started = false;
};

}  // namespace org::quorvel::framework
