// The programs' settings files (Qt's INI text).  Qt decodes a value written
// "@Variant(...)" through a data stream that allocates whatever the value's
// length fields claim: a damaged or hostile line of a few bytes asks for
// gigabytes at every read and at every save.  None of our settings is
// stored that way, so such lines are dropped from the file before Qt reads
// it; every other line stays as it was, and a file without one is not
// touched.
#pragma once

#include <QByteArray>
#include <QString>

namespace lumidrax {

// The text without its "@Variant(" lines.
QByteArray WithoutStreamedVariants(const QByteArray& text);
// Rewrites the file (atomically) when it holds such a line.
void DropStreamedVariants(const QString& fileName);
// The same for the settings file of organisation/application.
void DropStreamedVariants(const QString& organisation, const QString& application);

}  // namespace lumidrax
