// Settings files with a value Qt would decode from a data stream: the line
// is dropped before Qt reads the file, everything else stays as it was.
#include "gui/SettingsFile.h"

#include <gtest/gtest.h>

#include <QFile>

#include "tests/TempDir.h"

namespace lumidrax {
namespace {

QByteArray FileText(const std::filesystem::path& path) {
    QFile f(QString::fromStdString(path.string()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

TEST(SettingsFile, StreamedVariantLinesAreDroppedAndTheRestKept) {
    struct Case {
        const char *text, *kept;
    };
    const Case cases[] = {
        // A length field of gigabytes, as a fuzzer found it.
        {"[Sliders]\nVolumeIn=@Variant(\\0\\0\\0\\t(\\0\\0\\0\\x7fx7f\\0\\0\\0\\x1)\nVolumeOut=200\n",
         "[Sliders]\nVolumeOut=200\n"},
        {"[General]\nport = @Variant(\\0)\r\nx=1", "[General]\nx=1"},
        // What the programs write themselves stays byte for byte.
        {"[Windows]\nTScreen=@ByteArray(\\x1\\xd9\\xd0\\xcb)\n[View]\nZoom=2\nName=@Variant\n",
         "[Windows]\nTScreen=@ByteArray(\\x1\\xd9\\xd0\\xcb)\n[View]\nZoom=2\nName=@Variant\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto path = dir / "s.conf";
        QFile f(QString::fromStdString(path.string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.text);
        f.close();
        DropStreamedVariants(QString::fromStdString(path.string()));
        EXPECT_EQ(FileText(path), QByteArray(c.kept));
    }
    DropStreamedVariants(QString::fromStdString((dir / "missing.conf").string()));  // nothing to do, nothing made
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.conf"));
}

}  // namespace
}  // namespace lumidrax
