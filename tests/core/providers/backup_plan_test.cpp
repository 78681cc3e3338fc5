// Which snapshots pruning keeps: the newest of each of the last 7 days that have one and of
// each of the last 4 ISO weeks that have one; copies before a restore: the newest 4.

#include "core/providers/backup_plan.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace dravik {
namespace {

// Noon UTC, a day in every zone within eleven hours of it.
QString at(int y, int m, int d, int h = 12, bool beforeRestore = false)
{
    return snapshotFileName(
        QDateTime(QDate(y, m, d), QTime(h, 0), QTimeZone::utc()), beforeRestore);
}

TEST(BackupPlan, NamesSortAsTheMomentsAndReadBack)
{
    const QDateTime t(QDate(2026, 3, 18), QTime(9, 30, 5), QTimeZone::utc());
    EXPECT_EQ(snapshotFileName(t), "tallo-20260318T093005Z.sqlite");
    EXPECT_EQ(snapshotFileName(t, true), "tallo-20260318T093005Z-before-restore.sqlite");
    EXPECT_LT(at(2026, 3, 9), at(2026, 3, 10));
    const auto name
        = parseSnapshotName(QStringLiteral("tallo-20260318T093005Z-before-restore.sqlite"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->takenAt, t);
    EXPECT_TRUE(name->beforeRestore);
    for (const char* other :
        {"tallo.sqlite", "tallo-2026.sqlite", "tallo-20260318T093005Z.sqlite.part",
            "notes-20260318T093005Z.sqlite", "tallo-20261318T093005Z.sqlite"})
        EXPECT_FALSE(parseSnapshotName(QString::fromLatin1(other))) << other;
}

struct PruneCase {
    const char* name;
    QStringList files;
    QStringList pruned;
};

class Pruning : public ::testing::TestWithParam<PruneCase> { };

TEST_P(Pruning, KeepsTheDailyAndWeeklySets)
{
    QStringList got = snapshotsToPrune(GetParam().files);
    QStringList want = GetParam().pruned;
    got.sort();
    want.sort();
    EXPECT_EQ(got, want);
}

QStringList daily(int from, int to)
{
    // March 2026: the 2nd is a Monday.
    QStringList out;
    for (int d = from; d <= to; ++d)
        out << at(2026, 3, d);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Cases, Pruning,
    ::testing::Values(PruneCase{"fewer than a week: all kept", daily(1, 5), {}},
        // 30 daily snapshots, Mar 1..30. Days kept: 24..30; weeks kept (the newest of each,
        // weeks from Monday): Mar 30, Mar 29 (week of the 23rd), Mar 22, Mar 15.
        PruneCase{"a month of dailies", daily(1, 30),
            [] {
                QStringList p = daily(1, 30);
                for (const QString& keep :
                    daily(24, 30) + QStringList{at(2026, 3, 22), at(2026, 3, 15)})
                    p.removeAll(keep);
                return p;
            }()},
        PruneCase{"two on a day: the older goes", {at(2026, 3, 18, 8), at(2026, 3, 18, 20)},
            {at(2026, 3, 18, 8)}},
        // Sparse: one a month; each is the newest of its day and its week, but only the 4
        // newest weeks and 7 newest days count, and all 6 are within 7 days that have one.
        PruneCase{"sparse: kept by day",
            {at(2025, 10, 1), at(2025, 11, 1), at(2025, 12, 1), at(2026, 1, 1), at(2026, 2, 1),
                at(2026, 3, 1)},
            {}},
        PruneCase{"nine sparse days: the two oldest go",
            {at(2025, 7, 1), at(2025, 8, 1), at(2025, 9, 1), at(2025, 10, 1), at(2025, 11, 1),
                at(2025, 12, 1), at(2026, 1, 1), at(2026, 2, 1), at(2026, 3, 1)},
            {at(2025, 7, 1), at(2025, 8, 1)}},
        PruneCase{"copies before a restore: the newest four, apart from the dailies",
            {at(2026, 3, 1, 12, true), at(2026, 3, 2, 12, true), at(2026, 3, 3, 12, true),
                at(2026, 3, 4, 12, true), at(2026, 3, 5, 12, true), at(2026, 3, 5)},
            {at(2026, 3, 1, 12, true)}},
        PruneCase{"other files are never touched",
            {QStringLiteral("tallo.sqlite"), QStringLiteral("readme.txt"), at(2026, 3, 5)}, {}}),
    [](const ::testing::TestParamInfo<PruneCase>& param) {
        std::string n = param.param.name;
        std::replace_if(
            n.begin(), n.end(), [](char c) { return !std::isalnum(uchar(c)); }, '_');
        return n;
    });

} // namespace
} // namespace dravik
