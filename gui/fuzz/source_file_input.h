// The fuzzing target of the assembler window's source files, which the
// window shows through Qt's strings.  The libFuzzer target and the replay
// of tests/fuzz_corpus/ run this code.
#pragma once

#include <QList>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/assembler.h"

namespace lumidrax {

inline std::string ThroughQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUtf8().toStdString();
}

// A source file as the Assembler window opens it: the editor gets text
// that Qt keeps as it is and no CR; a file in UTF-8 shows as written, any
// other byte for byte (code page 1250), one character each; "Save" writes
// the editor's lines back with CR LF, so a CR LF file in UTF-8 comes back whole.
inline bool SourceFileInput(const uint8_t* data, size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    const std::string editor = SourceForEditor(file);
    if (editor.find('\r') != std::string::npos || ThroughQString(editor) != editor) return false;
    std::string withoutCr = file;
    std::erase(withoutCr, '\r');
    const bool utf8 = ThroughQString(file) == file;
    if (utf8 && editor != withoutCr) return false;
    const QString shown = QString::fromUtf8(editor.data(), static_cast<qsizetype>(editor.size()));
    if (!utf8 && static_cast<size_t>(shown.toUcs4().size()) != withoutCr.size()) return false;

    std::string saved;
    for (char ch : editor) saved += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    if (SourceForFile(editor) != saved) return false;
    const bool crLfOnly = [&] {
        for (size_t k = 0; k < file.size(); ++k)
            if ((file[k] == '\r') != (k + 1 < file.size() && file[k + 1] == '\n') ||
                (file[k] == '\n' && (k == 0 || file[k - 1] != '\r')))
                return false;
        return true;
    }();
    return !(utf8 && crLfOnly) || SourceForFile(editor) == file;
}

}  // namespace lumidrax
