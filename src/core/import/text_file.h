#pragma once

#include "core/import/import_types.h"

#include <QByteArray>
#include <QStringList>

namespace dravik::import {

// The encodings offered for a text file, in the order shown.
QStringList encodings();

// The encoding of `bytes`: UTF-8 when it starts with a byte order mark or is valid UTF-8,
// else ICU's best guess among the single-byte encodings of encodings() (Windows-1251 for a
// Russian bank's export), else Windows-1252. Throws FileError(notText) for bytes that hold
// NUL characters (a binary file).
QString detectEncoding(const QByteArray& bytes);

// The text of `bytes` in `encoding`, without a byte order mark and with every line ending as
// "\n". Throws FileError(notText) for an encoding ICU does not know and FileError(lineTooLong)
// for a line over kMaxLineBytes.
QString decode(const QByteArray& bytes, const QString& encoding);

} // namespace dravik::import
