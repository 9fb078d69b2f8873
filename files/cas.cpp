// "Load cas" and "Save cas".
//
// The loader copies the body straight into MemoryImage at the start of the
// BASIC program area, whatever the paging, and sets the program's start and
// end words so BASIC sees it at once; the header is not examined.  A body
// that would not end by FFFFh is refused whole.  The saver reads the RAM
// through the page map and builds a fresh header.
#include "files/cas.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <vector>

#include "core/Machine.h"
#include "core/file_io.h"
#include "files/save_file.h"

namespace lumidrax {

namespace {

// A number field's text as the panel reads it: the leading decimal number
// (sign, digits, fraction, exponent), 0 when there is none.
double FieldNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    double sign = 1;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        if (text.front() == '-') sign = -1;
        text.remove_prefix(1);
    }
    const bool startsWithDigit =
        !text.empty() &&
        (std::isdigit(static_cast<unsigned char>(text[0])) ||
         (text[0] == '.' && text.size() > 1 && std::isdigit(static_cast<unsigned char>(text[1]))));
    if (!startsWithDigit) return 0;
    double value = 0;
    const auto [rest, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) return sign * HUGE_VAL;
    return sign * value;
}

// The field's number limited to the program area, as a whole address.
int ProgramAddress(const std::string& text) {
    const double v = std::clamp(FieldNumber(text), double{kCasProgramStart}, double{kCasHighestAddress});
    return static_cast<int>(std::nearbyint(v));
}

void PutWord(uint8_t* at, int value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

CasSaveFields CasSavePanelFields(const Machine& m) {
    auto word = [&m](int a) { return std::to_string(m.ReadMemory(a) + 256 * m.ReadMemory(a + 1)); };
    return {word(kCasWordStart), word(kCasWordEnd), word(kCasWordThird)};
}

CasLoad LoadCas(Machine& m, const std::string& fileName) {
    const auto path = m.Resolve(fileName);
    // One byte more than fits tells a body that is too long.
    const auto bytes = ReadFileBytes(path, kCasHeaderSize + kCasMaxBody + 1);
    if (!bytes) {
        m.host.ShowMessage(UnreadableFileText(path.filename().string() + " could not be read.", path, errno),
                           kAppTitle, MsgIcon::Exclamation, MsgButtons::Ok);
        return CasLoad::Unreadable;
    }
    if (bytes->size() > kCasHeaderSize + kCasMaxBody) {
        std::error_code ec;
        const auto length = std::filesystem::file_size(path, ec);
        const std::string body =
            ec ? "more than " + std::to_string(kCasMaxBody) : std::to_string(length - kCasHeaderSize);
        m.host.ShowMessage(fileName + " was not loaded: its program has " + body +
                               " bytes, and the RAM from 19EFh to FFFFh holds at most " +
                               std::to_string(kCasMaxBody) + ".",
                           kAppTitle, MsgIcon::Exclamation, MsgButtons::Ok);
        return CasLoad::TooLong;
    }
    if (bytes->size() > kCasHeaderSize)
        std::copy(bytes->begin() + kCasHeaderSize, bytes->end(), m.MemoryImage.begin() + kCasProgramStart);
    PutWord(&m.MemoryImage[kCasWordStart], kCasProgramStart);
    const int end = kCasProgramStart + static_cast<int>(bytes->size()) - kCasHeaderSize;
    PutWord(&m.MemoryImage[kCasWordEnd], end & 0xFFFF);
    return CasLoad::Loaded;
}

bool SaveCas(Machine& m, const std::string& name, CasSaveFields& fields) {
    const int start = ProgramAddress(fields.start);
    const int end = ProgramAddress(fields.end);
    fields.start = std::to_string(start);
    fields.end = std::to_string(end);
    if (end < start) {
        m.host.ShowMessage("The end address lies below the start address: nothing was saved.", kAppTitle,
                         MsgIcon::Exclamation, MsgButtons::Ok);
        return false;
    }
    const int length = end - start;
    const int total = length + kCasHeaderSize;
    std::vector<uint8_t> file(static_cast<size_t>(total), 0);
    file[0] = 0x11;
    file[1] = 0x00;
    PutWord(&file[2], total / 128);
    file[4] = static_cast<uint8_t>(total % 128);
    file[129] = 0x01;
    PutWord(&file[130], length);
    for (int a = start; a < end; ++a) file[kCasHeaderSize + (a - start)] = m.ReadMemory(a);
    return SaveUserFile(m, name + ".cas", file.data(), file.size());
}

}  // namespace lumidrax
