// What the backups card and the recently deleted page write: sizes, days, and a failed
// snapshot's reason in the interface language.

#include "features/settings/backup_texts.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

TEST(BackupTexts, FailureReasonsInTheLanguage)
{
    struct Case {
        const char* error;
        const char* language;
        const char* shown;
    };
    const Case cases[] = {
        {"The copy failed: database or disk is full", "en", "the disk is full"},
        {"The copy failed: database or disk is full", "ru", "диск заполнен"},
        {"Cannot create the folder /data/backups", "ru", "не удаётся создать папку /data/backups"},
        {"Cannot write /data/backups/tallo-20260318T093000Z.sqlite.part: unable to open database "
         "file",
            "en", "/data/backups/tallo-20260318T093000Z.sqlite cannot be written"},
        {"The copy failed its check: row 5 missing from index", "ru",
            "The copy failed its check: row 5 missing from index"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backupFailureReason(QString::fromUtf8(c.error), QString::fromLatin1(c.language)),
            QString::fromUtf8(c.shown))
            << c.error << " / " << c.language;
}

TEST(BackupTexts, SizesAndDays)
{
    EXPECT_EQ(sizeText(512, "en"), "512 B");
    EXPECT_EQ(sizeText(1536, "en"), "1.5 KB");
    EXPECT_EQ(sizeText(183'259'000, "ru"), "174,8 МБ");
    EXPECT_EQ(sizeText(3LL << 30, "en"), "3.0 GB");
    EXPECT_EQ(dayText("2026-03-18", "en"), "Mar 18, 2026");
    // CLDR puts a narrow no-break space before the year's abbreviation.
    EXPECT_EQ(dayText("2026-03-18", "ru"), QString::fromUtf8("18 мар. 2026\u202Fг."));
    EXPECT_EQ(dayText("not a day", "en"), "not a day");
}

} // namespace
} // namespace dravik
