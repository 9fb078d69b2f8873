/*
 * Filters an INI text line by line and replaces the file only when something was taken out. The
 * text function works purely in memory, the file overload wraps it in reading and saving, and the
 * third lets QSettings work out the path.
 */
#include "gui/SettingsFile.h"

#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QSettings>

namespace lumidrax {

namespace {

bool StreamedVariant(const QByteArray& line) {
    const qsizetype equals = line.indexOf('=');
    return equals >= 0 && line.mid(equals + 1).trimmed().startsWith("@Variant(");
}

}  // namespace

QByteArray WithoutStreamedVariants(const QByteArray& text) {
    QByteArray kept;
    kept.reserve(text.size());
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        // The newline stays with its line, so kept lines are copied byte for byte, even a last one
        // without a newline.
        end = end < 0 ? text.size() : end + 1;
        const QByteArray line = text.mid(start, end - start);
        if (!StreamedVariant(line)) kept += line;
        start = end;
    }
    return kept;
}

void DropStreamedVariants(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray text = file.readAll();
    file.close();
    const QByteArray kept = WithoutStreamedVariants(text);
    // Lines are only removed, so equal sizes mean equal text.
    if (kept.size() == text.size()) return;
    QSaveFile save(fileName);
    if (save.open(QIODevice::WriteOnly) && save.write(kept) == kept.size()) save.commit();
}

void DropStreamedVariants(const QString& organisation, const QString& application) {
    DropStreamedVariants(QSettings(organisation, application).fileName());
}

}  // namespace lumidrax
