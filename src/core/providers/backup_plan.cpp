/*
 * Names database snapshots by the time they were taken and decides which of them to delete. The
 * time is read back from the file name alone, so snapshotFileName and parseSnapshotName must agree
 * on the format. Pruning works on names and touches no file; the caller gets the list to remove.
 */
#include "core/providers/backup_plan.h"

#include <QDate>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <vector>

namespace dravik {

namespace {

const QString kPrefix = QStringLiteral("tallo-");
const QString kSuffix = QStringLiteral(".sqlite");
const QString kBeforeRestore = QStringLiteral("-before-restore");
const QString kStampFormat = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");

struct Named {
    QString file;
    QDateTime at;
};

// The newest file of each of the last `count` groups that have one (newest first in `files`).
template <typename Key>
void keepNewestPerGroup(const std::vector<Named>& files, int count, Key key, QSet<QString>& kept)
{
    QSet<qint64> seen;
    for (const Named& n : files) {
        // Days are local ones, though the names carry UTC.
        const qint64 group = key(n.at.toLocalTime().date());
        if (seen.contains(group))
            continue;
        // Checked when a further group turns up, and groups without files use no slot: with a
        // count of 2, files from Monday, Saturday and Thursday keep Monday's and Saturday's.
        if (seen.size() == count)
            break;
        seen.insert(group);
        kept.insert(n.file);
    }
}

} // namespace

QString snapshotFileName(const QDateTime& takenAt, bool beforeRestore)
{
    return kPrefix + takenAt.toUTC().toString(kStampFormat)
        + (beforeRestore ? kBeforeRestore : QString()) + kSuffix;
}

std::optional<SnapshotName> parseSnapshotName(const QString& fileName)
{
    if (!fileName.startsWith(kPrefix) || !fileName.endsWith(kSuffix))
        return std::nullopt;
    QString stamp = fileName.mid(kPrefix.size(), fileName.size() - kPrefix.size() - kSuffix.size());
    SnapshotName out;
    if (stamp.endsWith(kBeforeRestore)) {
        out.beforeRestore = true;
        stamp.chop(kBeforeRestore.size());
    }
    // Exactly the length of the format: Qt would take fewer digits in places.
    if (stamp.size() != 16)
        return std::nullopt;
    QDateTime at = QDateTime::fromString(stamp, kStampFormat);
    if (!at.isValid())
        return std::nullopt;
    // The quoted Z is a mere literal to Qt, which reads the digits as local time. Setting the zone
    // keeps the digits and makes them UTC.
    at.setTimeZone(QTimeZone::utc());
    out.takenAt = at;
    return out;
}

QStringList snapshotsToPrune(const QStringList& fileNames)
{
    std::vector<Named> scheduled, beforeRestore;
    // Names that do not parse go into neither list, so a foreign file in the folder is never
    // returned for pruning.
    for (const QString& f : fileNames)
        if (const auto name = parseSnapshotName(f))
            (name->beforeRestore ? beforeRestore : scheduled).push_back({f, name->takenAt});
    const auto newestFirst = [](const Named& a, const Named& b) {
        return a.at != b.at ? a.at > b.at : a.file > b.file;
    };
    std::sort(scheduled.begin(), scheduled.end(), newestFirst);
    std::sort(beforeRestore.begin(), beforeRestore.end(), newestFirst);

    QSet<QString> kept;
    keepNewestPerGroup(
        scheduled, kDailyKept, [](QDate d) { return d.toJulianDay(); }, kept);
    // The key is the day number of the week's Monday: Wednesday subtracts 2, Sunday 6. Unlike a
    // week number it does not repeat the next year. A file already kept as a daily one can fill a
    // weekly slot too.
    keepNewestPerGroup(
        scheduled, kWeeklyKept, [](QDate d) { return d.toJulianDay() - (d.dayOfWeek() - 1); },
        kept);
    // Counted singly, not by day, and apart from the scheduled ones, so frequent restores do not
    // push those out.
    for (std::size_t i = 0; i < beforeRestore.size() && int(i) < kBeforeRestoreKept; ++i)
        kept.insert(beforeRestore[i].file);

    QStringList prune;
    for (const auto* list : {&scheduled, &beforeRestore})
        for (const Named& n : *list)
            if (!kept.contains(n.file))
                prune << n.file;
    return prune;
}

} // namespace dravik
