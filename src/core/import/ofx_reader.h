#pragma once

#include "core/import/import_types.h"

namespace dravik::import {

// Whether `head` (the file's first bytes) starts like an OFX statement (1.x SGML or 2.x XML).
bool looksLikeOfx(const QByteArray& head);

// The transactions of an OFX file read by libofx: TRNAMT the amount (negative: spent),
// NAME the title, MEMO the note, the statement's CURDEF the currency, DTPOSTED the day.
// Throws FileError(unreadable) when libofx finds no statement in it.
QList<PlannedRow> readOfx(const QString& path);

} // namespace dravik::import
