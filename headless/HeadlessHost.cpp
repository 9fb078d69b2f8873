/*
 * Steps the emulated machine's surroundings once per DoEvents call: scripted input, timers,
 * redraw, then the frame limit. The two parsers turn command-line text into event lists, which
 * PlayKeys scans on every frame. Keyboard, pad and typist all act on one KeyMatrix through the
 * shared keyHolders. The machine pointer has to be set before PlayKeys or Redraw runs, as both use
 * it unchecked.
 */
#include "headless/HeadlessHost.h"

#include <cstdio>
#include <string>
#include <utility>

#include "core/Machine.h"
#include "machine/key_names.h"
#include "platform/posix_time.h"

namespace lumidrax {

MsgAnswer HeadlessHost::ShowMessage(std::string_view text, std::string_view caption, MsgIcon,
                                    MsgButtons buttons) {
    // A carriage return would send a terminal's cursor back to the line start and overwrite the
    // caption, so it becomes a space; line feeds stay.
    std::string line(text);
    for (auto& ch : line)
        if (ch == '\r') ch = ' ';
    std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(caption.size()), caption.data(), line.c_str());
    // Any button set other than a lone OK gets the answer chosen by --missing-op.
    return buttons == MsgButtons::Ok ? MsgAnswer::Ok : missingOpAnswer;
}

void HeadlessHost::ShowStatus(std::string_view text) {
    std::fprintf(stderr, "lumidrax-headless: %.*s\n", static_cast<int>(text.size()), text.data());
}

void HeadlessHost::DoEvents() {
    // Counting comes first, so the first call plays frame 1; the events of frame 0 need the
    // separate PlayKeys(0) made before the run.
    ++frames;
    PlayKeys(frames);
    if (frameTimers) frameTimers();
    if (redrawEachFrame) Redraw();
    // The limit is tested last, so with a limit of 50 the 50th frame still gets its keys, timers
    // and redraw before RunState goes to 0.
    if (frameLimit >= 0 && frames >= frameLimit && machine) machine->RunState = 0;
}

double HeadlessHost::NowMs() { return MonotonicMs(); }
void HeadlessHost::SleepMs(double ms) { SleepPrecise(ms); }

void HeadlessHost::PlayKeys(int64_t frame) {
    // The whole list is scanned, so events need not be sorted by frame; those of one frame keep
    // their list order.
    for (const KeyEvent& e : keyEvents) {
        if (e.frame != frame) continue;
        if (!e.press) {
            keyHolders.Release(machine->KeyMatrix, KeySource::Keyboard, e.virtualKey);
            continue;
        }
        switch (keyHolders.Press(machine->KeyMatrix, KeySource::Keyboard, e.virtualKey)) {
            case KeyCommand::Reset: machine->Reset(); break;
            case KeyCommand::Reset2: machine->Reset2(); break;
            case KeyCommand::None: break;
        }
    }
    for (const PadEvent& e : padEvents)
        if (e.frame == frame) padKeys.SetInput(keyHolders, machine->KeyMatrix, 0, e.input, e.press);
    // Frame numbers only rise, so this matches once and the strokes can be moved out.
    if (frame == typeAt && !typedStrokes.empty()) typist.Start(machine->KeyMatrix, std::move(typedStrokes));
    typist.FrameEnd(machine->KeyMatrix);
}

void HeadlessHost::Redraw() {
    machine->ErrorSimApply();  // faulty memory, when --error-sim is given
    machine->RenderScreen();
    machine->video.DrawBorder(borderStrips);
    redrawnAtInstCount = machine->InstCount;
}

bool ParseKeyScript(const std::string& text, std::vector<KeyEvent>& events, std::string& badItem) {
    // Digits only, at most `max`; -1 for anything else.
    auto decimal = [](const std::string& s, int64_t max) -> int64_t {
        // Twelve digits at most keep std::stoll within range, so it cannot throw.
        if (s.empty() || s.size() > 12 || s.find_first_not_of("0123456789") != std::string::npos) return -1;
        const int64_t v = std::stoll(s);
        return v <= max ? v : -1;
    };
    // A bare number is a code, so the digit keys go by their names D0-D9.
    auto key = [&](const std::string& s) -> int64_t {
        if (!s.empty() && s.find_first_not_of("0123456789") == std::string::npos) return decimal(s, 255);
        return VirtualKeyByName(s).value_or(-1);
    };
    std::vector<KeyEvent> parsed;
    for (size_t at = 0;;) {
        const size_t comma = text.find(',', at);
        const std::string item = text.substr(at, comma == std::string::npos ? comma : comma - at);
        // Set before the checks, so that each return of false leaves the failing item here.
        badItem = item;
        const size_t colon = item.find(':');
        if (colon == std::string::npos || colon + 1 >= item.size()) return false;
        const char sign = item[colon + 1];
        const int64_t frame = decimal(item.substr(0, colon), int64_t{999999999999});
        const int64_t code = key(item.substr(colon + 2));
        if ((sign != '+' && sign != '-') || frame < 0 || code < 1) return false;
        parsed.push_back({frame, sign == '+', static_cast<int>(code)});
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    badItem.clear();
    // Reached only when every item parsed, so a bad script adds no events.
    events.insert(events.end(), parsed.begin(), parsed.end());
    return true;
}

std::optional<std::string> ParsePadScript(const std::string& text, std::vector<PadEvent>& events) {
    std::vector<PadEvent> parsed;
    for (size_t at = 0;;) {
        const size_t comma = text.find(',', at);
        const std::string item = text.substr(at, comma == std::string::npos ? comma : comma - at);
        const size_t colon = item.find(':');
        if (colon == std::string::npos || colon + 2 > item.size()) return item;
        const std::string frame = item.substr(0, colon);
        const char sign = item[colon + 1];
        const auto input = PadInputByName(std::string_view(item).substr(colon + 2));
        if (frame.empty() || frame.size() > 12 || frame.find_first_not_of("0123456789") != std::string::npos ||
            (sign != '+' && sign != '-') || !input)
            return item;
        parsed.push_back({std::stoll(frame), sign == '+', *input});
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    events.insert(events.end(), parsed.begin(), parsed.end());
    return std::nullopt;
}

}  // namespace lumidrax
