// A host for tests: messages are recorded and answered from a script, the
// clock is fake and advances only when the machine sleeps.
#pragma once

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/Machine.h"

namespace lumidrax {

// A start without the user's files: no tape, no disk, no companions, and
// the ROMs only when asked for (from workingDir).
inline StartOptions TestStart(const std::filesystem::path& workingDir = {}, bool roms = false) {
    StartOptions start;
    start.workingDir = workingDir;
    start.roms = roms;
    start.media = false;
    return start;
}

struct ShownMessage {
    std::string text, caption;
    MsgIcon icon;
    MsgButtons buttons;
};

class TestHost : public Host {
public:
    MsgAnswer ShowMessage(std::string_view text, std::string_view caption, MsgIcon icon,
                          MsgButtons buttons) override;
    void ShowStatus(std::string_view text) override { statusTexts.emplace_back(text); }
    void ShowNotice(std::string_view text, std::string_view caption, MsgIcon icon) override {
        notices.push_back({std::string(text), std::string(caption), icon, MsgButtons::Ok});
    }
    void DoEvents() override { ++eventRuns; }
    // The fake clock creeps forward on every reading so that spinning on it ends.
    double NowMs() override { return nowMs += 0.01; }
    void SleepMs(double ms) override {
        nowMs += ms;
        sleptMs += ms;
    }
    void Tone(int hz, int ms) override { tones.push_back({hz, ms}); }
    void MonitorRedraw() override { ++redraws; }
    void RunLoopStopped() override { ++stops; }
    // Companion programs start (and are recorded) unless startFails; the
    // windows of other programs are those listed in otherWindows.
    bool StartProgram(const std::string& program) override {
        startedPrograms.push_back(program);
        return !startFails;
    }
    void EndProgram(const std::string& program) override { endedPrograms.push_back(program); }
    bool WindowExists(const std::string& caption) override {
        return std::find(otherWindows.begin(), otherWindows.end(), caption) != otherWindows.end();
    }

    std::vector<ShownMessage> messages, notices;  // notices: the ones that do not wait
    std::vector<std::string> statusTexts;
    std::deque<MsgAnswer> answers;  // answers for Yes/No/Cancel boxes; Cancel when empty
    std::vector<std::pair<int, int>> tones;
    int eventRuns = 0, redraws = 0, stops = 0;
    std::vector<std::string> startedPrograms, endedPrograms, otherWindows;
    bool startFails = false;
    double nowMs = 1000, sleptMs = 0;
};

// The cards in their slots and the Z80 monitor's question for unknown
// opcodes, as LUMIDRAX and lumidrax-headless attach them before StartUp
// (tests/RamMachine.cpp; the core's own tests go without).
void EquipLikeTheProgram(Machine& m);

// A powered-on machine, equipped like the program, with all-RAM paging and
// no ROM files: what most instruction tests want.
struct RamMachine {
    TestHost host;
    Machine m{host};
    RamMachine();
    void Load(int address, std::initializer_list<int> bytes);
    // Runs one pass (one instruction with all its prefixes, or a request).
    void Step();
};

}  // namespace lumidrax
