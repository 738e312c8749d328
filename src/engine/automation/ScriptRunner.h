#pragma once
// Runs a plain-text script of input and checks, one command per line, for tests, QA and
// benchmarks. Blank lines and lines starting with '#' are skipped. Commands:
//   wait SECONDS        let that much real time pass
//   frames N            let N frames pass
//   tap NAME            press and release (over two frames) at the centre of the active UI
//                       object of that name, or of that path of names ("Panel/Play")
//   tap-if-shown NAME   the same when that object is active, otherwise nothing: for what comes
//                       only sometimes, as a level-up popup after a match
//   down ID X Y         pointer ID down at screen pixel (X, Y), origin bottom-left
//   move ID X Y
//   up ID
//   key NAME            press and release a key ("Escape", "Return", "A", "F11")
//   type TEXT           types the rest of the line into the focused text field (tap it first)
//   screenshot FILE.png the last presented frame, as PNG (a renderer that draws only on request
//                       is asked for the frame before the shot; when that cannot be foreseen, as
//                       after some wait-log lines, the shot takes one more frame)
//   expect-log TEXT     fails unless a platform log line so far contains TEXT
//   wait-log S TEXT     waits until a log line written from now on contains TEXT; fails after S
//                       seconds of real time
//   quit                ends the run successfully and asks the application to quit
// Higher layers add their own commands with AddCommand (the game adds "check-layout" and
// "show-menu NAME").
// A missing target or failed expectation stops the script with exit code 1 and a logged error. A
// script that cannot run (not a plain file, over a megabyte, an unknown command, a value out of
// range or of the wrong kind: waits are finite seconds up to an hour) is refused when it loads,
// with exit code 2, before any command runs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class ScriptRunner : public EngineServer {
public:
    static constexpr float kMaxWaitSeconds = 3600.0f;
    static constexpr unsigned long long kMaxScriptBytes = 1 << 20;
    static constexpr int kBadScript = 2;

    ScriptRunner();
    ~ScriptRunner() override;

    // A command of the game's own: it gets the rest of its line and returns an empty text when it
    // succeeded, else why it failed (which stops the script).
    using CustomCommand = std::function<std::string(const std::string& rest)>;
    static void AddCommand(const std::string& name, CustomCommand command);

    // Parses the file; false (and a logged error naming the line) when it cannot be read or
    // holds an unknown command.
    bool Load(const std::string& path);
    bool LoadText(const std::string& text, const std::string& name = "script");

    // Registers with the engine so Step runs at every frame start.
    void Install();
    void Uninstall();
    // One frame's worth of the script (what the frame start does when installed).
    void Step();

    bool finished() const { return finished_; }
    // 0 on success, 1 after a failure, kBadScript when it could not load; meaningful once finished.
    int exitCode() const { return exitCode_; }
    const std::string& failure() const { return failure_; }
    // True when a loaded command wants pixels; a run without screenshots need not draw.
    bool takesScreenshots() const;
    // Application::Quit when the script fails (default true) or reaches its end (default false).
    bool quitOnFailure = true;
    bool quitOnEnd = false;

    void OnFrameStart() override { Step(); }
    int order() const override { return -1100; }

private:
    struct Command {
        std::string op;
        std::vector<std::string> args;
        std::string rest;  // everything after the command word
        int line = 0;
    };
    bool Execute(const Command& c);  // false: keep waiting on this command
    // True when the commands from index i on reach a screenshot without letting a frame pass.
    bool ShotFollows(std::size_t i) const;
    // Asks an on-request renderer to draw this frame when the next one may take a screenshot.
    void PlanDraw();
    void OnLogLine(std::string_view text);
    void Fail(const Command& c, const std::string& message);
    void Finish(int code);

    std::string name_;
    std::vector<Command> commands_;
    std::size_t next_ = 0;
    bool finished_ = false;
    int exitCode_ = 0;
    std::string failure_;
    bool installed_ = false;
    // Waiting state of the current command.
    bool waiting_ = false;
    float waitLeft_ = 0.0f;
    int framesLeft_ = 0;
    std::size_t logFrom_ = 0;  // wait-log looks at lines from here on
    std::string waitText_;     // what the current wait-log looks for
    std::vector<int> pendingUps_;
    std::vector<int> pendingKeyUps_;
    struct LogTap;
    std::unique_ptr<LogTap> logs_;
};

}  // namespace engine
