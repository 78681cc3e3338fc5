#pragma once

// The names of store snapshots and which of them to keep: pure functions, no files.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace dravik {

struct SnapshotName {
    // The moment it was taken (UTC).
    QDateTime takenAt;
    // A copy kept just before a restore replaced the store, not a scheduled snapshot.
    bool beforeRestore = false;
};

// Kept snapshots: the newest of each of the last kDailyKept days that have one, and the
// newest of each of the last kWeeklyKept weeks that have one.
inline constexpr int kDailyKept = 7;
inline constexpr int kWeeklyKept = 4;
// Copies taken before a restore: the newest few.
inline constexpr int kBeforeRestoreKept = 4;

// "tallo-20260318T093000Z.sqlite" (or "...Z-before-restore.sqlite"): UTC to the second, so
// names sort as the moments do.
QString snapshotFileName(const QDateTime& takenAt, bool beforeRestore = false);
// The moment in a name that snapshotFileName made; nothing for any other file.
std::optional<SnapshotName> parseSnapshotName(const QString& fileName);

// Of the snapshot file names in a folder (other names are ignored and never pruned), those
// to delete: scheduled ones outside the daily and weekly sets, whose days and weeks (ISO,
// from Monday) are counted in local time; copies taken before a restore beyond the newest
// kBeforeRestoreKept.
QStringList snapshotsToPrune(const QStringList& fileNames);

} // namespace dravik
