/*
 * Turns text into key strokes and plays them into the key matrix over successive frame ends.
 * PlanTyping looks up each decoded character with StrokeForCharacter, and the strokes it collects
 * are what Start takes. From then on FrameEnd is a state machine: next_ picks the stroke, frame_
 * counts the calls spent on it, and keyDown_ and shiftDown_ record what is held, so that Stop can
 * let go in the middle of a stroke.
 */
#include "machine/typist.h"

#include <algorithm>
#include <utility>

#include "core/text.h"
#include "machine/keyboard.h"

namespace lumidrax {

namespace {

constexpr int kVkShift = 16, kVkEnter = 13;

struct CharacterKey {
    char32_t character;
    KeyStroke stroke;
};

// The Hungarian layout's characters beyond the letters, on their keys,
// plain and with Shift.  `*` has no key of its own without AltGr: the
// keypad's gives it.  `;`, `@`, `#`, `<`, `>` and the brackets need AltGr.
// clang-format off
constexpr CharacterKey kCharacterKeys[] = {
    {U'0', {48, false}},  {U'§', {48, true}},   {U'1', {49, false}},  {U'\'', {49, true}},
    {U'2', {50, false}},  {U'"', {50, true}},   {U'3', {51, false}},  {U'+', {51, true}},
    {U'4', {52, false}},  {U'!', {52, true}},   {U'5', {53, false}},  {U'%', {53, true}},
    {U'6', {54, false}},  {U'/', {54, true}},   {U'7', {55, false}},  {U'=', {55, true}},
    {U'8', {56, false}},  {U'(', {56, true}},   {U'9', {57, false}},  {U')', {57, true}},
    {U'ö', {192, false}}, {U'Ö', {192, true}},  {U'ü', {191, false}}, {U'Ü', {191, true}},
    {U'ó', {187, false}}, {U'Ó', {187, true}},  {U'ő', {219, false}}, {U'Ő', {219, true}},
    {U'ú', {221, false}}, {U'Ú', {221, true}},  {U'é', {186, false}}, {U'É', {186, true}},
    {U'á', {222, false}}, {U'Á', {222, true}},  {U'ű', {220, false}}, {U'Ű', {220, true}},
    {U'í', {226, false}}, {U'Í', {226, true}},  {U',', {188, false}}, {U'?', {188, true}},
    {U'.', {190, false}}, {U':', {190, true}},  {U'-', {189, false}}, {U'_', {189, true}},
    {U' ', {32, false}},  {U'*', {106, false}},
    {U'\n', {kVkEnter, false}}, {U'\r', {kVkEnter, false}},
};
// clang-format on

std::string WithThousands(size_t n) {
    std::string digits = std::to_string(n);
    // Working from the right keeps the remaining positions valid: 1234567 becomes 1234,567 and
    // then 1,234,567. Three digits or fewer get no comma.
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

}  // namespace

std::optional<KeyStroke> StrokeForCharacter(char32_t c) {
    // A letter key's virtual-key code is the ASCII code of its capital: 'q' gives 81 plain, 'Q'
    // gives 81 with Shift.
    if (c >= U'a' && c <= U'z') return KeyStroke{static_cast<int>(c - U'a' + 'A'), false};
    if (c >= U'A' && c <= U'Z') return KeyStroke{static_cast<int>(c), true};
    for (const CharacterKey& key : kCharacterKeys)
        if (key.character == c) return key.stroke;
    return std::nullopt;
}

TypingPlan PlanTyping(std::string_view utf8) {
    TypingPlan plan;
    // The loop has no step of its own: it relies on NextUtf8Character to move `at` forward, for
    // bytes it cannot decode too.
    for (size_t at = 0; at < utf8.size();) {
        const auto c = NextUtf8Character(utf8, at);
        if (c == U'\r' && at < utf8.size() && utf8[at] == '\n') continue;  // the '\n' gives the Enter
        const auto stroke = c ? StrokeForCharacter(*c) : std::nullopt;
        if (stroke)
            plan.strokes.push_back(*stroke);
        else
            ++plan.leftOut;
    }
    return plan;
}

std::string LeftOutText(size_t leftOut) {
    return WithThousands(leftOut) + (leftOut == 1 ? " character" : " characters") +
           " left out (typed only with AltGr, or not at all)";
}

Typist::Typist(TypingPace pace) : pace_(pace) {
    pace_.heldFrames = std::max(pace_.heldFrames, 1);
    // With 0 here FrameEnd would move on to the next stroke one call before the release step, and
    // the key would stay down. One frame is enough, as release and move then share a call.
    pace_.releasedFrames = std::max(pace_.releasedFrames, 1);
}

void Typist::Start(std::array<uint8_t, 16>& keyMatrix, std::vector<KeyStroke> strokes) {
    // Must come before the new strokes are stored, since Stop looks up the key to release in the
    // old ones.
    Stop(keyMatrix);
    strokes_ = std::move(strokes);
}

void Typist::FrameEnd(std::array<uint8_t, 16>& keyMatrix) {
    if (!Typing()) return;
    const KeyStroke& stroke = strokes_[next_];
    // At the default pace a plain stroke goes down at frame 0, up at 3 and ends after 6 calls; a
    // shifted one has Shift at 0, its key at 1, both up at 4, and ends after 7.
    const int keyAt = stroke.shift ? 1 : 0;
    const int releaseAt = keyAt + pace_.heldFrames;
    if (frame_ == 0 && stroke.shift) {
        Press(keyMatrix, kVkShift);
        shiftDown_ = true;
    }
    if (frame_ == keyAt) {
        Press(keyMatrix, stroke.virtualKey);
        keyDown_ = true;
    }
    if (frame_ == releaseAt) {
        Release(keyMatrix, stroke.virtualKey);
        keyDown_ = false;
        if (shiftDown_) Release(keyMatrix, kVkShift);
        shiftDown_ = false;
    }
    if (++frame_ == releaseAt + pace_.releasedFrames) {
        ++next_;
        frame_ = 0;
    }
}

void Typist::Stop(std::array<uint8_t, 16>& keyMatrix) {
    if (keyDown_) Release(keyMatrix, strokes_[next_].virtualKey);
    if (shiftDown_) Release(keyMatrix, kVkShift);
    keyDown_ = shiftDown_ = false;
    strokes_.clear();
    next_ = 0;
    frame_ = 0;
}

// After the last stroke the counts stay equal, as in "Typing 12 / 12", until Stop or Start resets
// them.
std::string Typist::ProgressText() const {
    return "Typing " + WithThousands(next_) + " / " + WithThousands(strokes_.size());
}

void Typist::Press(std::array<uint8_t, 16>& keyMatrix, int virtualKey) {
    holders_->Press(keyMatrix, KeySource::Typist, virtualKey);  // no stroke is F1 or F2: nothing to run
}

void Typist::Release(std::array<uint8_t, 16>& keyMatrix, int virtualKey) {
    holders_->Release(keyMatrix, KeySource::Typist, virtualKey);
}

}  // namespace lumidrax
