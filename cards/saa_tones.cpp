// The SAA1099 card's files: the tone table "saatones.dat" and the header
// of its recordings.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "cards/saa1099.h"

namespace lumidrax {

namespace {

// The "\r" lets files with CR LF line ends parse like those with LF alone.
constexpr std::string_view kBlank = " \t\r";

// An item's value; nullopt when the item is not a number ("", "la", "nan",
// "inf").  A plus sign is a number's too.
std::optional<double> ItemValue(std::string_view item) {
    const auto first = item.find_first_not_of(kBlank);
    if (first == std::string_view::npos) return std::nullopt;
    item = item.substr(first, item.find_last_not_of(kBlank) - first + 1);
    if (item.size() > 1 && item[0] == '+' && item[1] != '-') item.remove_prefix(1);
    double v = 0;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), v);
    if (end != item.data() + item.size()) return std::nullopt;
    // Beyond a double's range: strtod gives the limit of its sign, or 0.
    if (error == std::errc::result_out_of_range) return std::strtod(std::string(item).c_str(), nullptr);
    if (error != std::errc() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Lowest byte first, whatever the machine's own byte order: 22050 is stored as 0x22, 0x56, 0, 0.
void PutLe32(uint8_t* at, uint32_t v) {
    for (int k = 0; k < 4; ++k) at[k] = static_cast<uint8_t>(v >> (8 * k));
}

}  // namespace

std::optional<SaaToneTableArray> ParseSaaToneTable(std::string_view text, std::string* fault) {
    SaaToneTableArray table{};
    int count = 0;
    bool anyNumber = false;
    size_t lineStart = 0;
    while (count < kSaaToneEntries && lineStart < text.size()) {
        const size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (line.find_first_not_of(kBlank) == std::string_view::npos) continue;  // a blank line holds no item
        for (size_t itemStart = 0; count < kSaaToneEntries && itemStart <= line.size();) {
            const size_t itemEnd = std::min(line.find(',', itemStart), line.size());
            const auto value = ItemValue(line.substr(itemStart, itemEnd - itemStart));
            anyNumber = anyNumber || value.has_value();
            const double hz = std::nearbyint(value.value_or(0) / kSaaToneScale);
            table[count++] = static_cast<int32_t>(std::clamp(hz, double(INT32_MIN), double(INT32_MAX)));
            itemStart = itemEnd + 1;
        }
    }
    // A table without a single number (all commas, all "nan") would leave the card mute.
    const char* problem = count < kSaaToneEntries ? "holds fewer than 2048 items"
                          : !anyNumber            ? "holds no number"
                                                  : nullptr;
    if (!problem) return table;
    if (fault) *fault = problem;
    return std::nullopt;
}

std::string SaaToneFileText() {
    std::string text;
    for (int entry = 0; entry < kSaaToneEntries; ++entry) {
        const int octave = entry / 256, frequency = entry % 256;
        // The divisor runs from 511 down to 256, so it is never 0. Entry 0 is 61.15 Hz, written as
        // 500978 and read back as 61; entry 2047 is 15625 Hz.
        const double hz = 31250.0 * (1 << octave) / (511 - frequency);
        text += std::to_string(static_cast<int64_t>(std::nearbyint(hz * kSaaToneScale)));
        // The line end replaces the comma after every 16th item; both together would make the
        // parser count an extra empty item.
        text += entry % 16 == 15 ? "\n" : ",";
    }
    return text;
}

std::array<uint8_t, 44> SaaRecordingHeader() {
    constexpr uint32_t kRate = 22050, kChannels = 2, kUnknownLength = 0xFFFFFFFF;
    // The zero fill supplies the high bytes of the 16-bit fields, of which only the low bytes are
    // set below.
    std::array<uint8_t, 44> h{};
    auto put = [&h](int at, std::string_view tag) {
        for (size_t k = 0; k < tag.size(); ++k) h[at + k] = static_cast<uint8_t>(tag[k]);
    };
    put(0, "RIFF");
    PutLe32(&h[4], kUnknownLength);
    put(8, "WAVEfmt ");
    PutLe32(&h[16], 16);
    h[20] = 1;  // PCM
    h[22] = kChannels;
    PutLe32(&h[24], kRate);
    // Bytes per second: with one byte per sample this is 22050 * 2 = 44100.
    PutLe32(&h[28], kRate * kChannels);
    h[32] = kChannels;  // block align: one byte per channel
    h[34] = 8;          // bits per sample
    put(36, "data");
    PutLe32(&h[40], kUnknownLength);
    return h;
}

}  // namespace lumidrax
