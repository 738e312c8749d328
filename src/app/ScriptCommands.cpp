#include "app/ScriptCommands.h"

#include <functional>
#include <sstream>

#include "engine/automation/ScriptRunner.h"
#include "engine/platform/Screen.h"
#include "engine/ui/LayoutCheck.h"
#include "framework/log/Log.h"
#include "menus/core/MenuTable.h"
#include "menus/core/MenusController.h"

namespace {

std::string CheckLayout(const std::string& label) {
    // Against the device's safe area: the ad banner lives outside the menus' own area, and a menu
    // button under it shows up as two tappable things overlapping.
    const std::vector<engine::ui::LayoutIssue> issues = engine::ui::CheckLayout();
    if (issues.empty()) {
        Log::D("check-layout", label.empty() ? "ok" : label + " ok");
        return {};
    }
    std::string all = std::to_string(issues.size()) + " layout fault(s)" + (label.empty() ? "" : " on " + label) + ":";
    for (const auto& issue : issues) all += "\n  " + issue.ToString();
    return all;
}

std::string ShowMenu(const std::string& name) {
    MenusController* menus = MenusController::Instance();
    if (!menus) return "no menu controller in the scene";
    // A question needs its words and an answer to go to.
    MenuTable data;
    if (name == "PopupYesNo") {
        data["text"] = std::string("delete skin 'Sky Paws'?");
        data["callback"] = std::function<void(bool)>([](bool) {});
    }
    if (!menus->ShowByName(name, data)) return "no menu named '" + name + "' in the scene's catalogue";
    return {};
}

std::string SafeArea(const std::string& rest) {
    std::istringstream in(rest);
    float l = 0, b = 0, r = 0, t = 0;
    if (!(in >> l >> b >> r >> t) || l < 0 || b < 0 || r < 0 || t < 0) return "safe-area takes four pixel insets: LEFT BOTTOM RIGHT TOP";
    engine::Screen::SetSafeAreaInsets(l, b, r, t);
    return {};
}

}  // namespace

void AddGameScriptCommands() {
    engine::ScriptRunner::AddCommand("check-layout", CheckLayout);
    engine::ScriptRunner::AddCommand("show-menu", ShowMenu);
    engine::ScriptRunner::AddCommand("safe-area", SafeArea);
}
