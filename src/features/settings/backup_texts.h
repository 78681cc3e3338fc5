#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace dravik {

// A moment in local time in the interface language ("en", "ru"), CLDR skeleton yMMMdjmm:
// "Mar 18, 2026, 9:30 AM", "18 мар. 2026 г., 09:30".
QString momentText(const QDateTime& at, const QString& language);
// A day key ("2026-03-18") in the skeleton yMMMd: "Mar 18, 2026", "18 мар. 2026 г."; an
// unreadable key comes back as it is.
QString dayText(const QString& dayKey, const QString& language);
// A file size in bytes, KB, MB or GB (1024 each), one decimal above bytes, with the decimal
// sign of the language: "512 B", "1.5 KB", "12,3 МБ".
QString sizeText(std::int64_t bytes, const QString& language);

// A failed snapshot's error (the store's, mostly SQLite's own text) as the card says it: the
// usual reasons (disk full, a folder or file that cannot be written) in the language.
QString backupFailureReason(const QString& error, const QString& language);

} // namespace dravik
