/*
 * Runs a text script, one command per line, against the live application. Loading checks the whole
 * script and keeps none of it if a line is bad; once installed as an engine server, Step runs
 * commands until one must wait for a later frame. The wait state belongs to the current command
 * and is cleared when that command completes. A log listener collects lines for expect-log and
 * wait-log, while PlanDraw and ShotFollows look ahead so that a renderer drawing on request has a
 * frame ready for a screenshot. Finish records the exit code.
 */
#include "engine/automation/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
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

// The listener is stored beside the lines because the destructor must hand the same object back to
// Remove.
struct ScriptRunner::LogTap {
    std::vector<std::string> lines;
    Callback<void(std::string_view, std::string_view, LogKind)> listener;
};

namespace {

// Built on first use, so a command can be registered even during static initialisation.
std::map<std::string, ScriptRunner::CustomCommand>& CustomCommands() {
    static std::map<std::string, ScriptRunner::CustomCommand> commands;
    return commands;
}
const char* const kCommands[] = {"wait", "frames", "tap", "tap-if-shown", "down", "move", "up", "key", "type", "screenshot", "expect-log", "wait-log", "quit"};

// Whole strings only: "12abc", "0x10" and blanks are no numbers.
bool ParseFloat(const std::string& s, float& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    // from_chars also reads "inf" and "nan", hence the finite test. The output may have been
    // written even when the result is false.
    return ec == std::errc() && p == end && std::isfinite(out);
}

bool ParseInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

bool ParseSeconds(const std::string& s, float& out) {
    return ParseFloat(s, out) && out >= 0.0f && out <= ScriptRunner::kMaxWaitSeconds;
}

// What is wrong with a command's values, or nothing; checked when the script loads, so a
// script with a bad value never starts.
std::string CheckValues(const std::string& op, const std::vector<std::string>& args, const std::string& rest) {
    const std::string seconds = "takes seconds from 0 to " + std::to_string(static_cast<int>(ScriptRunner::kMaxWaitSeconds));
    float f = 0;
    int n = 0;
    // Execute reads args by index without checking, so the counts enforced here are what keep
    // those reads in range.
    if (op == "wait" || op == "frames" || op == "up") {
        if (args.size() != 1) return op + " takes one value";
        if (op == "wait" && !ParseSeconds(args[0], f)) return "wait " + seconds + ", not '" + args[0] + "'";
        if (op == "frames" && (!ParseInt(args[0], n) || n < 0)) return "frames takes a whole number >= 0, not '" + args[0] + "'";
        if (op == "up" && !ParseInt(args[0], n)) return "up takes a whole pointer id, not '" + args[0] + "'";
    } else if (op == "down" || op == "move") {
        if (args.size() != 3) return op + " takes ID X Y";
        if (!ParseInt(args[0], n) || !ParseFloat(args[1], f) || !ParseFloat(args[2], f))
            return op + " takes a whole pointer id and two finite numbers";
    } else if (op == "wait-log") {
        if (args.size() < 2) return "wait-log takes SECONDS TEXT";
        if (!ParseSeconds(args[0], f)) return "wait-log " + seconds + ", not '" + args[0] + "'";
    } else if (op == "tap" || op == "tap-if-shown" || op == "key" || op == "type" || op == "screenshot" || op == "expect-log") {
        if (rest.empty()) return op + " needs an argument";
        if (op == "key" && KeyFromName(rest) == Key::None) return "unknown key '" + rest + "'";
    } else if (op == "quit") {
        if (!rest.empty()) return "quit takes no value";
    }
    return {};
}

// The topmost active UI object whose name path ends with the given names.
ui::RectTransform* FindTarget(const std::string& path) {
    // Empty parts are dropped: "/Menu//Play" means the same as "Menu/Play", an object Play whose
    // direct parent is Menu.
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
            // Skipping before the children are pushed leaves out the whole inactive subtree.
            if (!t->gameObject()->activeInHierarchy()) continue;
            // Pushed in reverse so the first child is popped first; the walk then follows sibling
            // order, which keeping the last match depends on.
            for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
            auto* rt = dynamic_cast<ui::RectTransform*>(t);
            if (!rt || t->name() != parts.back()) continue;
            Transform* a = t->parent();
            bool ok = true;
            // Compares the remaining names from right to left, one parent per name; no level may
            // be skipped.
            for (int i = static_cast<int>(parts.size()) - 2; i >= 0; --i, a = a ? a->parent() : nullptr)
                if (!a || a->name() != parts[i]) { ok = false; break; }
            if (ok) found = rt;
        }
    }
    return found;
}

}  // namespace

ScriptRunner::ScriptRunner() : logs_(std::make_unique<LogTap>()) {
    logs_->listener = [this](std::string_view text, std::string_view, LogKind) { OnLogLine(text); };
    Application::logMessageReceived.Add(logs_->listener);
}

void ScriptRunner::OnLogLine(std::string_view text) {
    // Lines are kept across scripts, as LoadText does not clear them. This method never ends a
    // wait itself; Execute does that when it scans the lines.
    logs_->lines.emplace_back(text);
    // The wait ends at the next frame start: the frame being made now is the one a shot shows.
    if (waiting_ && next_ < commands_.size() && commands_[next_].op == "wait-log" && !waitText_.empty() &&
        text.find(waitText_) != std::string_view::npos && ShotFollows(next_ + 1))
        if (RenderServer* rs = RenderServer::Get()) rs->RequestFrame();
}

// Tells whether a screenshot would be reached from command i within the same frame. "type", "wait
// 0", "screenshot" says yes; "tap", "screenshot" says no, because the tap needs a release frame in
// between.
bool ScriptRunner::ShotFollows(std::size_t i) const {
    for (; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        if (c.op == "screenshot") return true;
        if (c.op == "expect-log" || c.op == "down" || c.op == "move" || c.op == "up" || c.op == "type") continue;
        float s = 0;
        if ((c.op == "wait" || c.op == "frames") && ParseFloat(c.args[0], s) && s <= 0.0f) continue;
        return false;  // lets at least one frame pass
    }
    return false;
}

void ScriptRunner::PlanDraw() {
    RenderServer* rs = RenderServer::Get();
    if (!rs || !rs->drawOnRequest() || finished_ || next_ >= commands_.size()) return;
    const Command& c = commands_[next_];
    // With "frames 3" the count reads 3, 2, 1 on successive steps, and at 1 the coming frame is
    // requested. With "wait" at 0.02 s per frame, the request comes once 0.03 s or less is left.
    bool soon = false;
    if (!waiting_) soon = ShotFollows(next_);  // stopped for a release frame
    else if (c.op == "frames") soon = framesLeft_ <= 1 && ShotFollows(next_ + 1);
    // Half a frame to spare: drawing one frame too many costs little, one too few moves the shot.
    else if (c.op == "wait") soon = waitLeft_ - 1.5f * Time::unscaledDeltaTime() <= 1e-6f && ShotFollows(next_ + 1);
    if (soon) rs->RequestFrame();
}

ScriptRunner::~ScriptRunner() {
    // Must happen before the members are destroyed; a later log message would otherwise call into
    // a dead runner.
    Application::logMessageReceived.Remove(logs_->listener);
    Uninstall();
}

bool ScriptRunner::Load(const std::string& path) {
    // A folder reads as an empty script and a device may never end: only plain files run.
    std::error_code ec;
    // The error_code form does not throw. A path whose status cannot be read counts as not
    // existing and gets that message.
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    std::string bad;
    if (!std::filesystem::exists(st)) bad = "cannot read script: no such file";
    else if (!std::filesystem::is_regular_file(st)) bad = "cannot read script: not a plain file";
    else if (std::filesystem::file_size(path, ec) > kMaxScriptBytes)
        bad = "cannot read script: larger than " + std::to_string(kMaxScriptBytes) + " bytes";
    std::ifstream in;
    if (bad.empty()) {
        in.open(path, std::ios::binary);
        if (!in) bad = "cannot read script";
    }
    if (!bad.empty()) {
        Debug::LogError("ScriptRunner: " + bad + " '" + path + "'");
        finished_ = true;
        exitCode_ = kBadScript;
        failure_ = bad;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadText(ss.str(), path);
}

// Resets the result and wait state of any earlier script, so one runner can load again. On failure
// the runner is already finished, with kBadScript as its exit code.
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
        // Counted before blank lines and comments are skipped, so messages give the line number in
        // the file.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        Command c;
        c.line = number;
        std::stringstream words(line.substr(start));
        words >> c.op;
        // The rest is cut from the raw line to keep inner spaces: "type a  b" has the rest "a  b"
        // but the args "a" and "b".
        std::size_t restAt = line.find(c.op, start) + c.op.size();
        std::size_t restStart = line.find_first_not_of(" \t", restAt);
        c.rest = restStart == std::string::npos ? "" : line.substr(restStart);
        for (std::string w; words >> w;) c.args.push_back(w);
        bool known = false;
        for (const char* k : kCommands) known = known || c.op == k;
        // Custom commands skip the value check and report bad arguments when they run.
        known = known || CustomCommands().count(c.op) > 0;
        const std::string bad = !known ? "unknown command '" + c.op + "'"
                                : CustomCommands().count(c.op) ? std::string() : CheckValues(c.op, c.args, c.rest);
        if (!bad.empty()) {
            Debug::LogError("ScriptRunner: " + name + ":" + std::to_string(number) + ": " + bad);
            // Drops the good lines read so far as well, so half a script can never run.
            commands_.clear();
            finished_ = true;
            exitCode_ = kBadScript;
            failure_ = "line " + std::to_string(number) + ": " + bad;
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
    // The flag makes repeated calls harmless. The engine is given this object's address, which is
    // why the destructor uninstalls.
    if (installed_) return;
    installed_ = true;
    Engine::Get().AddServer(this);
}

void ScriptRunner::Uninstall() {
    if (!installed_) return;
    installed_ = false;
    Engine::Get().RemoveServer(this);
}

// Ends the script with code 1. Execute returns false after calling it, so the failed command is
// not stepped over.
void ScriptRunner::Fail(const Command& c, const std::string& message) {
    failure_ = name_ + ":" + std::to_string(c.line) + ": " + message;
    Debug::LogError("ScriptRunner: " + failure_);
    Finish(1);
}

void ScriptRunner::Finish(int code) {
    finished_ = true;
    exitCode_ = code;
    // Quitting is optional for both outcomes; with the matching flag off, the application runs on
    // and only the exit code is set.
    if ((code != 0 && quitOnFailure) || (code == 0 && quitOnEnd)) Application::Quit();
}

void ScriptRunner::Step() {
    // Releases from last frame's taps and keys come first.
    for (int id : pendingUps_) Input::InjectPointerUp(id);
    pendingUps_.clear();
    for (int k : pendingKeyUps_) Input::InjectKeyUp(static_cast<Key>(k));
    pendingKeyUps_.clear();
    // Tested after the releases, so a script that ends or fails right after a press does not leave
    // a pointer or key held down.
    if (finished_) return;
    // Commands that need no waiting all run within one frame. An empty script falls through and
    // finishes on its first step.
    while (next_ < commands_.size() && !finished_) {
        if (!Execute(commands_[next_])) {
            PlanDraw();
            return;
        }
        ++next_;
        // Lets the next command see its own first call and set up its own wait.
        waiting_ = false;
        // A press needs its release frame before the next command acts.
        if (!pendingUps_.empty() || !pendingKeyUps_.empty()) {
            PlanDraw();
            return;
        }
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
            ParseSeconds(c.args[0], s);
            waiting_ = true;
            waitLeft_ = s;
            // The first call only starts the timer, so the frame time already passed is not
            // counted. At 0.02 s per frame, "wait 0.05" goes 0.05, 0.03, 0.01, -0.01 and ends
            // three steps later.
            return s <= 0.0f;
        }
        waitLeft_ -= Time::unscaledDeltaTime();
        // The small margin absorbs float rounding, which could otherwise cost one extra frame.
        return waitLeft_ <= 1e-6f;
    }
    if (op == "frames") {
        if (!waiting_) {
            int n = 0;
            ParseInt(c.args[0], n);
            waiting_ = true;
            framesLeft_ = n;
            return n == 0;
        }
        // "frames 2" stores 2 on the first call, then counts 1 and 0, so the next command runs
        // exactly two steps later.
        return --framesLeft_ <= 0;
    }
    if (op == "tap" || op == "tap-if-shown") {
        // Comes before the lookup, so the centre tapped below is read after canvas updates, not
        // from an older layout.
        ui::Canvas::ForceUpdateCanvases();
        ui::RectTransform* rt = FindTarget(c.rest);
        if (!rt && op == "tap-if-shown") {
            Debug::Log("ScriptRunner: nothing shown to tap at " + c.rest);
            return true;
        }
        if (!rt) { Fail(c, "no active UI object '" + c.rest + "'"); return false; }
        Vector2 p = ui::WorldCenterToScreen(rt);
        Input::InjectPointerDown(Input::MOUSE_POINTER_ID, p);
        // The release is queued, not sent, so that press and release fall in different frames;
        // Step stops on seeing it and sends it first next time.
        pendingUps_.push_back(Input::MOUSE_POINTER_ID);
        return true;
    }
    if (op == "down" || op == "move") {
        int id = 0;
        float x = 0, y = 0;
        ParseInt(c.args[0], id);
        ParseFloat(c.args[1], x);
        ParseFloat(c.args[2], y);
        // Nothing is queued here: the pointer stays down until the script's own "up", which allows
        // drags and several pointers at once.
        if (op == "down") Input::InjectPointerDown(id, {x, y});
        else Input::InjectPointerMove(id, {x, y});
        return true;
    }
    if (op == "up") {
        int id = 0;
        ParseInt(c.args[0], id);
        Input::InjectPointerUp(id);
        return true;
    }
    if (op == "key") {
        const Key k = KeyFromName(c.rest);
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
        // waiting_ limits this to one retry: the second call captures whether or not the frame is
        // reported as drawn.
        if (!waiting_ && !rs->lastFrameDrawn()) {
            // Not foreseen: draw this frame and take it at the next.
            waiting_ = true;
            rs->RequestFrame();
            return false;
        }
        ImageData img = rs->CaptureScreen();
        // Shots often go to a folder of their own ("shots/menu.png"): make it.
        std::error_code ec;
        if (auto dir = std::filesystem::path(c.rest).parent_path(); !dir.empty()) std::filesystem::create_directories(dir, ec);
        // A folder that could not be made is not reported on its own; it shows up here as a failed
        // save.
        if (img.empty() || !img.SavePNG(c.rest)) { Fail(c, "cannot write screenshot '" + c.rest + "'"); return false; }
        Debug::Log("ScriptRunner: screenshot " + c.rest);
        return true;
    }
    if (op == "expect-log") {
        // Searches all lines kept so far, including those logged before this command or this
        // script.
        for (const std::string& l : logs_->lines)
            if (l.find(c.rest) != std::string::npos) return true;
        Fail(c, "expected a log line containing '" + c.rest + "'");
        return false;
    }
    if (op == "wait-log") {
        // Takes the text after the seconds from the rest, so "5 level  ready" looks for "level
        // ready" with both spaces. The min calls turn a failed search into the string's end, as
        // substr would throw on npos.
        const std::string text = c.rest.substr(std::min(c.rest.size(), c.rest.find_first_of(" \t")));
        const std::string wanted = text.substr(std::min(text.size(), text.find_first_not_of(" \t")));
        if (!waiting_) {
            float s = 0;
            ParseSeconds(c.args[0], s);
            waiting_ = true;
            waitLeft_ = s;
            // Only lines logged from here on count, unlike expect-log; an earlier match does not
            // end the wait.
            logFrom_ = logs_->lines.size();
            waitText_ = wanted;
        } else {
            waitLeft_ -= Time::unscaledDeltaTime();
        }
        // Searched before the time is tested, so a line that arrives in the last frame still
        // passes. With 0 seconds there is nothing to search yet and the command fails at once.
        for (std::size_t i = logFrom_; i < logs_->lines.size(); ++i)
            if (logs_->lines[i].find(wanted) != std::string::npos) return true;
        if (waitLeft_ <= 1e-6f) Fail(c, "no log line containing '" + wanted + "' within " + c.args[0] + " s");
        return false;
    }
    if (op == "quit") {
        Finish(0);
        // Called directly, so "quit" closes the application even when quitOnEnd is off.
        Application::Quit();
        return true;
    }
    if (auto it = CustomCommands().find(op); it != CustomCommands().end()) {
        // An empty result means success and other text becomes the failure message. The handler is
        // called once and cannot ask for another frame.
        const std::string error = it->second(c.rest);
        if (!error.empty()) { Fail(c, error); return false; }
        return true;
    }
    Fail(c, "unknown command '" + op + "'");
    return false;
}

}  // namespace engine
