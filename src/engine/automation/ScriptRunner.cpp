#include "engine/automation/ScriptRunner.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderServer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct ScriptRunner::LogTap {
    std::vector<std::string> lines;
    Callback<void(std::string_view, std::string_view, LogKind)> listener;
};

namespace {

std::map<std::string, ScriptRunner::CustomCommand>& CustomCommands() {
    static std::map<std::string, ScriptRunner::CustomCommand> commands;
    return commands;
}
const char* const kCommands[] = {"wait", "frames", "tap", "down", "move", "up", "key", "type", "screenshot", "expect-log", "wait-log", "quit"};

bool ParseFloat(const std::string& s, float& out) {
    try {
        std::size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

bool ParseInt(const std::string& s, int& out) {
    try {
        std::size_t used = 0;
        out = std::stoi(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

// The topmost active UI object whose name path ends with the given names.
ui::RectTransform* FindTarget(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream ss(path);
    for (std::string p; std::getline(ss, p, '/');)
        if (!p.empty()) parts.push_back(p);
    if (parts.empty()) return nullptr;
    ui::RectTransform* found = nullptr;
    for (ui::Canvas* canvas : ui::Canvas::RootCanvases()) {
        // Later siblings and later canvases draw on top: keep the last match.
        std::vector<Transform*> stack{canvas->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            if (!t->gameObject()->activeInHierarchy()) continue;
            for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
            auto* rt = dynamic_cast<ui::RectTransform*>(t);
            if (!rt || t->name() != parts.back()) continue;
            Transform* a = t->parent();
            bool ok = true;
            for (int i = static_cast<int>(parts.size()) - 2; i >= 0; --i, a = a ? a->parent() : nullptr)
                if (!a || a->name() != parts[i]) { ok = false; break; }
            if (ok) found = rt;
        }
    }
    return found;
}

}  // namespace

ScriptRunner::ScriptRunner() : logs_(std::make_unique<LogTap>()) {
    LogTap* tap = logs_.get();
    tap->listener = [tap](std::string_view text, std::string_view, LogKind) { tap->lines.emplace_back(text); };
    Application::logMessageReceived.Add(tap->listener);
}

ScriptRunner::~ScriptRunner() {
    Application::logMessageReceived.Remove(logs_->listener);
    Uninstall();
}

bool ScriptRunner::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Debug::LogError("ScriptRunner: cannot read script '" + path + "'");
        finished_ = true;
        exitCode_ = 1;
        failure_ = "cannot read script";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadText(ss.str(), path);
}

bool ScriptRunner::LoadText(const std::string& text, const std::string& name) {
    name_ = name;
    commands_.clear();
    next_ = 0;
    finished_ = false;
    exitCode_ = 0;
    failure_.clear();
    waiting_ = false;
    std::stringstream ss(text);
    std::string line;
    int number = 0;
    while (std::getline(ss, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        Command c;
        c.line = number;
        std::stringstream words(line.substr(start));
        words >> c.op;
        std::size_t restAt = line.find(c.op, start) + c.op.size();
        std::size_t restStart = line.find_first_not_of(" \t", restAt);
        c.rest = restStart == std::string::npos ? "" : line.substr(restStart);
        for (std::string w; words >> w;) c.args.push_back(w);
        bool known = false;
        for (const char* k : kCommands) known = known || c.op == k;
        known = known || CustomCommands().count(c.op) > 0;
        std::string bad;
        if (!known) bad = "unknown command '" + c.op + "'";
        else if ((c.op == "wait" || c.op == "frames" || c.op == "up") && c.args.size() != 1) bad = c.op + " takes one value";
        else if ((c.op == "down" || c.op == "move") && c.args.size() != 3) bad = c.op + " takes ID X Y";
        else if (c.op == "wait-log" && c.args.size() < 2) bad = "wait-log takes SECONDS TEXT";
        else if ((c.op == "tap" || c.op == "key" || c.op == "type" || c.op == "screenshot" || c.op == "expect-log") && c.rest.empty())
            bad = c.op + " needs an argument";
        if (!bad.empty()) {
            Debug::LogError("ScriptRunner: " + name + ":" + std::to_string(number) + ": " + bad);
            commands_.clear();
            finished_ = true;
            exitCode_ = 1;
            failure_ = bad;
            return false;
        }
        commands_.push_back(std::move(c));
    }
    return true;
}

void ScriptRunner::AddCommand(const std::string& name, CustomCommand command) { CustomCommands()[name] = std::move(command); }

bool ScriptRunner::takesScreenshots() const {
    for (const Command& c : commands_)
        if (c.op == "screenshot") return true;
    return false;
}

void ScriptRunner::Install() {
    if (installed_) return;
    installed_ = true;
    Engine::Get().AddServer(this);
}

void ScriptRunner::Uninstall() {
    if (!installed_) return;
    installed_ = false;
    Engine::Get().RemoveServer(this);
}

void ScriptRunner::Fail(const Command& c, const std::string& message) {
    failure_ = name_ + ":" + std::to_string(c.line) + ": " + message;
    Debug::LogError("ScriptRunner: " + failure_);
    Finish(1);
}

void ScriptRunner::Finish(int code) {
    finished_ = true;
    exitCode_ = code;
    if ((code != 0 && quitOnFailure) || (code == 0 && quitOnEnd)) Application::Quit();
}

void ScriptRunner::Step() {
    // Releases from last frame's taps and keys come first.
    for (int id : pendingUps_) Input::InjectPointerUp(id);
    pendingUps_.clear();
    for (int k : pendingKeyUps_) Input::InjectKeyUp(static_cast<Key>(k));
    pendingKeyUps_.clear();
    if (finished_) return;
    while (next_ < commands_.size() && !finished_) {
        if (!Execute(commands_[next_])) return;
        ++next_;
        waiting_ = false;
        // A press needs its release frame before the next command acts.
        if (!pendingUps_.empty() || !pendingKeyUps_.empty()) return;
    }
    if (!finished_ && next_ >= commands_.size()) {
        Debug::Log("ScriptRunner: " + name_ + " done");
        Finish(0);
    }
}

bool ScriptRunner::Execute(const Command& c) {
    const std::string& op = c.op;
    if (op == "wait") {
        if (!waiting_) {
            float s = 0;
            if (!ParseFloat(c.args[0], s) || s < 0) { Fail(c, "bad seconds '" + c.args[0] + "'"); return false; }
            waiting_ = true;
            waitLeft_ = s;
            return s <= 0.0f;
        }
        waitLeft_ -= Time::unscaledDeltaTime();
        return waitLeft_ <= 1e-6f;
    }
    if (op == "frames") {
        if (!waiting_) {
            int n = 0;
            if (!ParseInt(c.args[0], n) || n < 0) { Fail(c, "bad frame count '" + c.args[0] + "'"); return false; }
            waiting_ = true;
            framesLeft_ = n;
            return n == 0;
        }
        return --framesLeft_ <= 0;
    }
    if (op == "tap") {
        ui::Canvas::ForceUpdateCanvases();
        ui::RectTransform* rt = FindTarget(c.rest);
        if (!rt) { Fail(c, "no active UI object '" + c.rest + "'"); return false; }
        Vector2 p = ui::WorldCenterToScreen(rt);
        Input::InjectPointerDown(Input::MOUSE_POINTER_ID, p);
        pendingUps_.push_back(Input::MOUSE_POINTER_ID);
        return true;
    }
    if (op == "down" || op == "move") {
        int id = 0;
        float x = 0, y = 0;
        if (!ParseInt(c.args[0], id) || !ParseFloat(c.args[1], x) || !ParseFloat(c.args[2], y)) {
            Fail(c, op + " needs a whole pointer id and two numbers");
            return false;
        }
        if (op == "down") Input::InjectPointerDown(id, {x, y});
        else Input::InjectPointerMove(id, {x, y});
        return true;
    }
    if (op == "up") {
        int id = 0;
        if (!ParseInt(c.args[0], id)) { Fail(c, "up needs a whole pointer id"); return false; }
        Input::InjectPointerUp(id);
        return true;
    }
    if (op == "key") {
        Key k = KeyFromName(c.rest);
        if (k == Key::None) { Fail(c, "unknown key '" + c.rest + "'"); return false; }
        Input::InjectKeyDown(k);
        pendingKeyUps_.push_back(static_cast<int>(k));
        return true;
    }
    if (op == "type") {
        Input::InjectText(c.rest);
        return true;
    }
    if (op == "screenshot") {
        RenderServer* rs = RenderServer::Get();
        if (!rs) { Fail(c, "no render server to capture"); return false; }
        ImageData img = rs->CaptureScreen();
        // Shots often go to a folder of their own ("shots/menu.png"): make it.
        std::error_code ec;
        if (auto dir = std::filesystem::path(c.rest).parent_path(); !dir.empty()) std::filesystem::create_directories(dir, ec);
        if (img.empty() || !img.SavePNG(c.rest)) { Fail(c, "cannot write screenshot '" + c.rest + "'"); return false; }
        Debug::Log("ScriptRunner: screenshot " + c.rest);
        return true;
    }
    if (op == "expect-log") {
        for (const std::string& l : logs_->lines)
            if (l.find(c.rest) != std::string::npos) return true;
        Fail(c, "expected a log line containing '" + c.rest + "'");
        return false;
    }
    if (op == "wait-log") {
        const std::string text = c.rest.substr(std::min(c.rest.size(), c.rest.find_first_of(" \t")));
        const std::string wanted = text.substr(std::min(text.size(), text.find_first_not_of(" \t")));
        if (!waiting_) {
            float s = 0;
            if (!ParseFloat(c.args[0], s) || s < 0) { Fail(c, "bad seconds '" + c.args[0] + "'"); return false; }
            waiting_ = true;
            waitLeft_ = s;
            logFrom_ = logs_->lines.size();
        } else {
            waitLeft_ -= Time::unscaledDeltaTime();
        }
        for (std::size_t i = logFrom_; i < logs_->lines.size(); ++i)
            if (logs_->lines[i].find(wanted) != std::string::npos) return true;
        if (waitLeft_ <= 1e-6f) Fail(c, "no log line containing '" + wanted + "' within " + c.args[0] + " s");
        return false;
    }
    if (op == "quit") {
        Finish(0);
        Application::Quit();
        return true;
    }
    if (auto it = CustomCommands().find(op); it != CustomCommands().end()) {
        const std::string error = it->second(c.rest);
        if (!error.empty()) { Fail(c, error); return false; }
        return true;
    }
    Fail(c, "unknown command '" + op + "'");
    return false;
}

}  // namespace engine
