/*
 * Builds the console's log text from the shared log list, keeping the newest entries whose type is
 * enabled. Enabling the view, changing the filter and clearing the log all lead to the same
 * rebuild, which passes the text to the layout and then schedules a scroll to the bottom.
 */
#include "framework/debug/DebugScrollView.h"

#include <algorithm>

#include "framework/updater/Updater.h"

namespace org::quorvel::framework {

void DebugScrollView::Awake() {
    _showTypes = {Log::LogType::DEBUG, Log::LogType::ERROR, Log::LogType::SUCCESS,
                  Log::LogType::NOT_IMPLEMENTED, Log::LogType::IDEA, Log::LogType::TEMP};
}

void DebugScrollView::OnEnable() { RefreshLogs(); }

bool DebugScrollView::GetEnabledType(Log::LogType type) const {
    return std::find(_showTypes.begin(), _showTypes.end(), type) != _showTypes.end();
}

void DebugScrollView::ChangeEnabledType(Log::LogType type, bool enabled) {
    auto it = std::find(_showTypes.begin(), _showTypes.end(), type);
    if (enabled && it == _showTypes.end()) _showTypes.push_back(type);
    if (!enabled && it != _showTypes.end()) _showTypes.erase(it);
    RefreshLogs();
}

void DebugScrollView::ClearText() {
    // Empties the shared list itself, not a copy held by this view.
    Log::Logs.clear();
    RefreshLogs();
}

void DebugScrollView::SetAutoScroll(bool on) {
    _autoScrollToggle = on;
    if (on && onScrollToBottom) onScrollToBottom();
}

void DebugScrollView::RefreshLogs() {
    const auto& logs = Log::Logs;
    // Walk back to the MAX_LOGS_COUNT-th shown entry, then list forward from there.
    std::size_t start = logs.size();
    int shown = 0;
    // Hidden entries are passed over without being counted. If errors are shown, debug entries are
    // hidden and the two alternate with an error last, start moves back 199 entries to collect
    // 100.
    while (start > 0 && shown < MAX_LOGS_COUNT) {
        --start;
        if (GetEnabledType(logs[start].Type)) ++shown;
    }
    std::string text;
    for (std::size_t i = start; i < logs.size(); ++i) {
        if (!GetEnabledType(logs[i].Type)) continue;
        text += logs[i].Text;
        text += '\n';
    }
    _debugText = std::move(text);
    if (onTextChanged) onTextChanged(_debugText);
    if (Updater* u = Updater::Instance()) {
        // The view may be gone when the delayed call runs, so the reference is tested first. The
        // auto-scroll flag is also read then, so turning it off within the delay stops the scroll.
        engine::Ref<DebugScrollView> self(this);
        u->AddDelayedCall(0.1f, [self] {
            if (self && self->_autoScrollToggle && self->onScrollToBottom) self->onScrollToBottom();
        });
    }
}

}  // namespace org::quorvel::framework
