/*
 * Drives the import sheet in a full window: each test writes a file to a temporary folder, opens
 * Settings, presses the import button and hands the path straight to the sheet's model, with no
 * file picker in between. The model's state string paces the steps: loading ends in "ready" or an
 * error text, importing in "done", taking back in "undone". Loading and importing finish later
 * than the call that starts them, so the tests wait for the state before going on. The results are
 * then read from the store itself, not only from the sheet's texts.
 */
#include "settings_scene.h"

#include "core/import/import_store.h"
#include "features/import/import_model.h"
#include "support/async.h"

#include <QFile>
#include <QQmlProperty>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace dravik::test {
namespace {

class ImportSheetTest : public ::testing::Test {
protected:
    // Runs once, before the first scene is built, because the tests find buttons and rows by their
    // accessible name and role.
    static void SetUpTestSuite() { AccessibleTree::activate(); }
};

// Gives back the full path, or a null string when the file cannot be opened or takes fewer bytes
// than given. The file is closed as the function returns, so its bytes are out of the buffer
// before a reader opens it. It lives only as long as `dir`.
QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

// Asks the database, not the model, so a wrong count text cannot hide a wrong import.
int liveExpenses(SettingsScene& s)
{
    return int(await(s.db().allExpensesOnce()).size());
}

TEST_F(ImportSheetTest, ABankFileIsPreviewedImportedAndTakenBack)
{
    // The locale is fixed to Russian, so the button names, plural forms and number format below do
    // not depend on the machine.
    SettingsScene s({1280, 860}, false, QStringLiteral("ru"));
    QTemporaryDir dir;
    // Four rows, each with its own fate: the shop and the first cafe are imported, the second cafe
    // repeats date, title and amount, and the salary is positive. That gives the 2, 1 and 1 of the
    // counts text.
    const QString path = writeFile(dir, "bank.csv",
        "Date;Description;Amount\n05.01.2026;Shop;-1 234,56\n06.01.2026;Salary;50 000,00\n"
        "07.01.2026;Cafe;-350,00\n07.01.2026;Cafe;-350,00\n");
    ASSERT_TRUE(s.openSettings());
    ASSERT_TRUE(s.press(QStringLiteral("Импорт…"), QAccessible::Button));
    ASSERT_TRUE(s.waitShown(QStringLiteral("importSheet")));
    auto* model = s.shown(QStringLiteral("importSheet"))->property("model").value<ImportModel*>();
    ASSERT_NE(model, nullptr);
    model->loadPath(path);
    ASSERT_TRUE(waitUntil([&] { return model->state() == QLatin1String("ready"); }));
    // The second cafe is a duplicate of the first; the salary is money received.
    EXPECT_EQ(model->countsText(),
        QStringLiteral(
            "Будут импортированы 2 траты · 1 похожа на дубликат · 1 поступление пропущено"));
    ASSERT_TRUE(s.waitShown(QStringLiteral("importPreview")));
    // The file groups thousands with a plain space, but the row shows a no-break space and drops
    // the minus. The escape takes exactly four hex digits, so the 234 after it stays text.
    const QString firstRow = QString::fromUtf8("05.01.2026, 1\u00a0234,56 ₽, Shop");
    EXPECT_TRUE(waitUntil([&] { return s.tree().one(firstRow, QAccessible::ListItem) != nullptr; }))
        << s.tree().dump().toStdString();

    ASSERT_TRUE(s.press(QStringLiteral("Импортировать"), QAccessible::Button));
    ASSERT_TRUE(waitUntil([&] { return model->state() == QLatin1String("done"); }));
    EXPECT_EQ(model->doneText(), QStringLiteral("Импортированы 2 траты"));
    EXPECT_EQ(liveExpenses(s), 2);

    ASSERT_TRUE(s.press(QStringLiteral("Отменить"), QAccessible::Button));
    ASSERT_TRUE(waitUntil([&] { return model->state() == QLatin1String("undone"); }));
    // Taking back removes both imported rows; the store is as empty of expenses as before.
    EXPECT_EQ(liveExpenses(s), 0);
    ASSERT_TRUE(s.press(QStringLiteral("Закрыть"), QAccessible::Button));
    EXPECT_TRUE(s.waitShown(QStringLiteral("importSheet"), false));
}

// A tag name the store does not have can become a tag it has, none, or a new one.
TEST_F(ImportSheetTest, AnUnknownTagIsMappedOntoAnExistingOne)
{
    SettingsScene s;
    QTemporaryDir dir;
    const QString path = writeFile(dir, "bank.csv",
        "Date,Description,Amount,Category\n2026-01-05,Bistro,-12.00,Eating out\n"
        "2026-01-06,Cinema,-9.00,Night out\n2026-01-07,Bakery,-3.00,Food\n");
    ASSERT_TRUE(s.openSettings());
    ASSERT_TRUE(s.press(QStringLiteral("Import…"), QAccessible::Button));
    ASSERT_TRUE(s.waitShown(QStringLiteral("importSheet")));
    auto* model = s.shown(QStringLiteral("importSheet"))->property("model").value<ImportModel*>();
    model->loadPath(path);
    ASSERT_TRUE(waitUntil([&] { return model->state() == QLatin1String("ready"); }));
    // "Food" is the seeded "Еда" by its English name; the other two are unknown.
    ASSERT_EQ(model->newTagCount(), 2);
    ASSERT_TRUE(s.waitShown(QStringLiteral("importTagChoice-Eating out")));
    const QStringList choices = model->tagChoiceLabels();
    const int food = int(choices.indexOf(QStringLiteral("Еда")));
    // The first two choices are not tags of the store, so a real tag starts at index 2. The check
    // also catches the -1 that indexOf gives for a missing label.
    ASSERT_GE(food, 2);
    model->setTagChoice(QStringLiteral("Eating out"), food);
    // Index 1 leaves the row without a tag, as the Cinema check below confirms.
    model->setTagChoice(QStringLiteral("Night out"), 1);
    model->startImport();
    ASSERT_TRUE(waitUntil([&] { return model->state() == QLatin1String("done"); }));
    const QList<Expense> rows = await(s.db().allExpensesOnce());
    ASSERT_EQ(rows.size(), 3);
    // Bistro gets the food tag by the choice made above and Bakery by its name, so both must carry
    // the same seeded id; Cinema must carry none.
    for (const Expense& e : rows) {
        if (e.title == QLatin1String("Cinema"))
            EXPECT_FALSE(e.tagId) << "no tag was chosen";
        else
            EXPECT_EQ(e.tagId, QStringLiteral("7a000001-0000-4000-8000-000000000001"))
                << e.title.toStdString();
    }
    // Nothing new was made: both unknown names went elsewhere; the six seeded tags stay.
    EXPECT_EQ(await(import::liveTags(s.db())).size(), 6);
}

// Opened, the sheet has the keyboard: Enter imports, as its main button does (a focused button
// takes Enter itself).
TEST_F(ImportSheetTest, EnterOnTheOpenedSheetImports)
{
    SettingsScene s;
    QTemporaryDir dir;
    const QString path
        = writeFile(dir, "bank.csv", "Date,Description,Amount\n2026-01-05,Shop,-12.00\n");
    ASSERT_TRUE(s.openSettings());
    ASSERT_TRUE(s.press(QStringLiteral("Import…"), QAccessible::Button));
    ASSERT_TRUE(s.waitShown(QStringLiteral("importSheet")));
    QQuickItem* sheet = s.shown(QStringLiteral("importSheet"));
    auto* model = sheet->property("model").value<ImportModel*>();
    model->loadPath(path);
    ASSERT_TRUE(waitUntil([&] { return model->state() == QLatin1String("ready"); }));
    ASSERT_TRUE(waitUntil([&] { return sheet->hasActiveFocus(); }));

    // A focus scope also reports active focus when an item inside it has the focus, so the item
    // itself is compared: a focused button would take Enter and prove nothing about the sheet.
    ASSERT_EQ(sheet->window()->activeFocusItem(), sheet);
    s.key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return model->state() == QLatin1String("done"); }));
    EXPECT_EQ(liveExpenses(s), 1);
}

TEST_F(ImportSheetTest, AFileThatIsNotTextIsRefusedWithASentence)
{
    SettingsScene s;
    QTemporaryDir dir;
    // The length is given because the bytes contain zeros: without it QByteArray would stop at the
    // first one and keep 8 of the 16.
    const QString path
        = writeFile(dir, "photo.csv", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    ASSERT_TRUE(s.openSettings());
    ASSERT_TRUE(s.press(QStringLiteral("Import…"), QAccessible::Button));
    ASSERT_TRUE(s.waitShown(QStringLiteral("importSheet")));
    auto* model = s.shown(QStringLiteral("importSheet"))->property("model").value<ImportModel*>();
    model->loadPath(path);
    ASSERT_TRUE(s.waitShown(QStringLiteral("importError")));
    EXPECT_EQ(model->errorText(),
        QStringLiteral("This file is not text: choose a CSV, QIF or OFX file."));
    // The choose control stays on the sheet beside the error, so another file can be picked.
    EXPECT_TRUE(s.shown(QStringLiteral("importChoose")) != nullptr);
    EXPECT_EQ(liveExpenses(s), 0);
}

} // namespace
} // namespace dravik::test
