/*
 * Drives the settings screen's models and the CSV exporter over a real session whose outside
 * services are fakes. Each test puts rows or values in the store, calls a model as the screen
 * would, and then checks both what the model shows and what was stored. The models start their
 * work without handing back anything to await, so tests poll with waitUntil or watch a signal
 * before they look. The fixture holds the clock at one moment, which fixes file names and relative
 * times, and replaces sync and the save dialog with recorders.
 */
#include "features/settings/account_model.h"
#include "features/settings/csv_export.h"
#include "features/settings/csv_exporter.h"
#include "features/settings/save_file_dialog_node.h"
#include "features/settings/settings_model.h"

#include "core/providers/app_providers.h"
#include "core/providers/background_work.h"
#include "core/providers/budget_controller.h"
#include "core/providers/session.h"
#include "core/providers/store_nodes.h"
#include "core/utils/fake_clock.h"
#include "support/async.h"
#include "support/fake_services.h"
#include "support/language.h"
#include "support/root_fakes.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace dravik {
namespace {

using test::await;
using test::waitUntil;

// Answers every request with the path it was given (nothing: the person cancels).
class FakeSaveDialog final : public SaveFileDialog {
public:
    QCoro::Task<std::optional<QString>> askSavePath(QString suggestedName, QObject*) override
    {
        asked << suggestedName;
        // A copy: the answer stays for the next request.
        std::optional<QString> chosen = answer;
        co_return chosen;
    }
    std::optional<QString> answer;
    // The suggested file names, one for each request, including those that end in a cancel.
    QStringList asked;
};

class SettingsViewModelsTest : public ::testing::Test {
protected:
    SettingsViewModelsTest()
    {
        // Set before the session exists, so whatever reads the date while it starts already sees
        // 18 March 2026.
        clock->setNow(QDateTime(QDate(2026, 3, 18), QTime(14, 30)));
        session = std::make_unique<Session>(services.services(),
            std::vector<Override>{
                test::recordingSync(calls), saveFileDialogProvider.overrideWithValue(dialog)});
        // Puts the default tags in the store; the export test takes its tag from them.
        await(db().seedIfEmpty());
    }
    AppDatabase& db() { return *session->container().read(dbProvider); }
    std::optional<QString> stored(const QString& key) { return await(db().getValue(key)); }
    // Writes by id, so a second call with the same id replaces the row. The amount is in minor
    // units: 25000 is 250.00 roubles.
    void put(const QString& id, const QString& day, std::int64_t amount, const QString& title,
        std::optional<QString> tag = {}, const QString& recurrence = "none")
    {
        ExpensesCompanion c;
        c.id = id;
        c.title = title;
        c.note = QString();
        c.amountMinor = amount;
        c.currency = QStringLiteral("RUB");
        c.tagId = std::move(tag);
        c.spentOn = day;
        c.recurrence = recurrence;
        await(db().upsertExpense(c));
    }

    // The services are built with this clock and the session with the services, so the order of
    // these members is the order they need; the session, declared last, goes first.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    test::FakeServices services{clock};
    std::shared_ptr<QStringList> calls = std::make_shared<QStringList>();
    std::shared_ptr<FakeSaveDialog> dialog = std::make_shared<FakeSaveDialog>();
    std::unique_ptr<Session> session;
};

TEST_F(SettingsViewModelsTest, SystemAfterRussianRemovesTheStoredLanguage)
{
    SettingsModel model(*session);
    ASSERT_TRUE(waitUntil([&] { return model.language() == "system"; }));
    model.chooseLanguage("ru");
    ASSERT_TRUE(waitUntil([&] { return model.language() == "ru"; }));
    EXPECT_EQ(services.preferences->values.value("app.locale"), "ru");
    model.chooseLanguage("system");
    ASSERT_TRUE(waitUntil([&] { return model.language() == "system"; }));
    // Following the system is stored as no value at all, so the key has to be gone and not hold
    // the word "system".
    EXPECT_FALSE(services.preferences->values.contains("app.locale"));
}

TEST_F(SettingsViewModelsTest, ALanguageThatCannotBeStoredLeavesTheChoiceAsItWas)
{
    SettingsModel model(*session);
    services.preferences->failWrites = true;
    model.chooseLanguage("en");
    // The language reads "system" both before and after the failed write, so it cannot tell when
    // the attempt is over. The count of running background work can.
    ASSERT_TRUE(waitUntil([&] { return session->background().running() == 0; }));
    EXPECT_EQ(model.language(), "system");
}

TEST_F(SettingsViewModelsTest, BudgetFieldsFillFromAndSaveToTheStore)
{
    await(db().setValue("budget.USD", "150050"));
    SettingsModel model(*session);
    // An unset budget and one not yet read both show as empty text, so the checks below mean
    // something only once loading is done.
    ASSERT_TRUE(waitUntil([&] { return model.budgetsLoaded(); }));
    EXPECT_EQ(model.budgetText("RUB"), "");
    EXPECT_EQ(model.budgetText("USD"), "1500.50");

    // The space groups digits and the comma is the decimal sign: "1 500,5" is 1500.50, kept as
    // 150050 minor units.
    model.saveBudget("RUB", "1 500,5");
    ASSERT_TRUE(waitUntil([&] { return model.budgetText("RUB") == "1500.50"; }));
    EXPECT_EQ(stored("budget.RUB"), QString("150050"));

    // Empty, zero or unreadable clears it: an empty text is stored.
    for (const char* text : {"", "0", "12..5"}) {
        // Each round starts from a real budget. Without it the field would still be empty from the
        // round before, and the wait for empty text would pass at once.
        model.saveBudget("RUB", "100");
        ASSERT_TRUE(waitUntil([&] { return model.budgetText("RUB") == "100"; }));
        model.saveBudget("RUB", text);
        ASSERT_TRUE(waitUntil([&] { return model.budgetText("RUB").isEmpty(); })) << text;
        // The key stays with an empty text, which is not the same as a missing key: that would
        // read as nullopt.
        EXPECT_EQ(stored("budget.RUB"), QString("")) << text;
    }
    const auto budgets = session->container().read(budgetProvider).valueOrNull();
    ASSERT_TRUE(budgets);
    // A cleared budget is absent from the totals instead of being a zero, and the dollar budget
    // set at the start is untouched.
    EXPECT_FALSE(budgets->contains(Currency::rub));
    EXPECT_EQ(budgets->get(Currency::usd), 150050);
}

TEST_F(SettingsViewModelsTest, SignOutKeepsLocalDataAndShowsTheSignedOutForm)
{
    put("e1", "2026-03-18", 25000, "Coffee");
    // The signed-in state is laid out by hand: the token among the credentials, the address, email
    // and cursor in the database, all before the model is made.
    services.credentials->secrets.insert("sync.token", "secret-token");
    await(db().setValue("sync.server_url", "https://sync.example.org"));
    await(db().setValue("sync.email", "anna@example.com"));
    await(db().setValue("sync.cursor", "42"));

    AccountModel account(*session);
    // The token and the email come from different stores, so the wait asks for both.
    ASSERT_TRUE(waitUntil([&] { return account.signedIn() && !account.email().isEmpty(); }));
    EXPECT_EQ(account.email(), "anna@example.com");
    EXPECT_EQ(account.statusText(), "Not synced yet");
    QSignalSpy signedOut(&account, &AccountModel::signedOut);

    account.signOut();
    ASSERT_TRUE(waitUntil([&] { return !account.signedIn() && signedOut.count() == 1; }));
    EXPECT_TRUE(account.email().isEmpty());
    EXPECT_FALSE(services.credentials->secrets.contains("sync.token"));
    // Signing out removes these keys altogether; an empty text here would fail the check.
    EXPECT_EQ(stored("sync.email"), std::nullopt);
    EXPECT_EQ(stored("sync.cursor"), std::nullopt);
    const QList<Expense> all = await(db().allExpensesOnce());
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].title, "Coffee");
}

TEST_F(SettingsViewModelsTest, TheServerAddressIsStoredWhereTheSyncEngineReadsIt)
{
    AccountModel account(*session);
    QSignalSpy read(&account, &AccountModel::serverUrlRead);
    account.readServerUrl();
    ASSERT_TRUE(waitUntil([&] { return read.count() == 1; }));
    // takeFirst empties the spy, so the later wait for a count of 1 means the second answer and
    // not this one.
    EXPECT_EQ(read.takeFirst().at(0).toString(), SyncEngine::defaultServerUrl());

    account.saveServerUrl("  http://127.0.0.1:8080///  ");
    auto engine = session->container().read(syncEngineProvider);
    // The save returns before the value is written, so the engine is asked only once the key is
    // there.
    ASSERT_TRUE(waitUntil([&] { return stored("sync.server_override").has_value(); }));
    EXPECT_EQ(await(engine->serverUrl()), "http://127.0.0.1:8080");
    account.readServerUrl();
    ASSERT_TRUE(waitUntil([&] { return read.count() == 1; }));
    EXPECT_EQ(read.takeFirst().at(0).toString(), "http://127.0.0.1:8080");

    // Only blanks means no address: the key is removed and the engine falls back to the default
    // server.
    account.saveServerUrl("   ");
    ASSERT_TRUE(waitUntil([&] { return !stored("sync.server_override").has_value(); }));
    EXPECT_EQ(await(engine->serverUrl()), SyncEngine::defaultServerUrl());
}

TEST_F(SettingsViewModelsTest, SyncNowIsAForegroundSync)
{
    AccountModel account(*session);
    account.syncNow();
    // The sync recorder from the fixture notes the word, so no real sync runs.
    ASSERT_TRUE(waitUntil([&] { return calls->contains("sync"); }));
}

// The card's lines beyond the status, from the store: when the last sync went through, what
// waits, and the rows the server would not take, each ready for its sheet.
TEST_F(SettingsViewModelsTest, TheAccountCardShowsWhatWaitsAndWhatWasRefused)
{
    services.credentials->secrets.insert("sync.token", "secret-token");
    await(db().setValue("sync.server_url", "https://sync.example.org"));
    await(db().setValue("sync.email", "anna@example.com"));
    // Two minutes before the fixed clock, 120000 ms, which is the "2 minutes ago" expected below.
    await(db().setValue("sync.last_synced_ms", QString::number(clock->nowMs() - 2 * 60'000)));
    put("waits", "2026-03-18", 100, "Coffee");
    // One character more than the 500 named in the refusal.
    put("refused", "2026-03-17", 100, QString(501, u'x'));
    // Clears the pending mark on the seeded tags so that they do not add to the count of waiting
    // changes. The refusal takes over the expense's own updated_at_ms, which ties it to this
    // version of the row.
    auto refuse = [](SqlConnection& c) {
        c.execute("UPDATE tags SET pending = 0");
        c.execute("INSERT INTO sync_refusals SELECT 'expenses', id, updated_at_ms, 'title is"
                  " longer than 500 characters' FROM expenses WHERE id = 'refused'");
    };
    await(db().transaction(std::move(refuse), kAllTables));

    AccountModel account(*session);
    ASSERT_TRUE(waitUntil([&] { return account.signedIn() && !account.refusedRows().isEmpty(); }));
    EXPECT_EQ(account.lastSyncedText(), "Synced 2 minutes ago");
    // Two expenses are unsent but only one is counted: a refused row is shown on its own line, not
    // among the waiting ones.
    EXPECT_EQ(account.pendingText(), "1 change waiting to sync");
    EXPECT_EQ(account.refusedText(), "1 note could not be synced");
    const QVariantMap row = account.refusedRows().front().toMap();
    EXPECT_EQ(row.value("kind").toString(), "expense");
    // The stored reason, "title is longer than 500 characters", is turned into a sentence for the
    // person.
    EXPECT_EQ(row.value("reason").toString(), "The title is longer than 500 characters");
    EXPECT_TRUE(row.value("editable").toBool());
    EXPECT_EQ(row.value("record").toMap().value("id").toString(), "refused");

    test::chooseLanguage(*session, QStringLiteral("ru"));
    // The same model gives the new language's texts straight away, with no reload between.
    EXPECT_EQ(account.lastSyncedText(), QString::fromUtf8("Синхронизировано 2 минуты назад"));
    EXPECT_EQ(account.refusedText(), QString::fromUtf8("1 запись не удалось синхронизировать"));

    // Changed by the person, the row waits to go out again like any other.
    clock->setNow(QDateTime(QDate(2026, 3, 18), QTime(14, 31)));
    // The same id, so this rewrites the refused row, with the clock now a minute past the version
    // the refusal was noted for.
    put("refused", "2026-03-17", 100, QStringLiteral("Short"));
    account.refreshBacklog();
    ASSERT_TRUE(waitUntil([&] { return account.refusedRows().isEmpty(); }));
    // Both expenses wait now: the one that was never sent and the one just shortened.
    EXPECT_EQ(account.pendingText(), QString::fromUtf8("2 изменения ждут синхронизации"));
    EXPECT_EQ(account.refusedText(), "");
}

TEST_F(SettingsViewModelsTest, ExportWritesEveryExpenseOnlyWhereThePersonChose)
{
    CsvExporter exporter(*session);
    // The tag list loads on its own time, and taking its first entry below needs it to be there.
    ASSERT_TRUE(waitUntil([&] { return session->container().read(tagsProvider).hasValue(); }));
    // One of the default tags.
    const Tag tag = session->container().read(tagsProvider).valueOrNull()->first();
    // Stored out of date order on purpose: the file has to come out by day, January first. The
    // third row names a tag that does not exist and must export with an empty tag column.
    put("b", "2026-03-02", 1599, "Second", tag.id);
    put("a", "2026-01-17", 4500000, "Rent", {}, "monthly");
    put("c", "2026-03-18", -5, "Refund", QString("deleted-tag"));
    QSignalSpy exported(&exporter, &CsvExporter::exported);

    // Cancelled: nothing written, nothing told.
    exporter.exportCsv(nullptr);
    // No signal tells of a cancel, so the end of the attempt is seen from the busy flag.
    ASSERT_TRUE(waitUntil([&] { return !exporter.busy(); }));
    // The day in the suggested name is the fixed clock's.
    EXPECT_EQ(dialog->asked, QStringList{"dravik-finance-2026-03-18.csv"});
    EXPECT_EQ(exported.count(), 0);

    QTemporaryDir dir;
    dialog->answer = dir.filePath("out.csv");
    exporter.exportCsv(nullptr);
    ASSERT_TRUE(waitUntil([&] { return exported.count() == 1; }));
    EXPECT_EQ(exported.takeFirst().at(0).toString(), *dialog->answer);
    QFile file(*dialog->answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file starts with a byte order mark, which lets programs recognise it as UTF-8. Amounts
    // become decimals with a point: 4500000 is 45000.00, 1599 is 15.99 and -5 is -0.05. Title,
    // note and tag are quoted even when empty, and the tag is written by name, not by id.
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
        QString::fromUtf8("\uFEFFdate,amount,currency,title,note,tag,recurrence\n"
                          "2026-01-17,45000.00,RUB,\"Rent\",\"\",\"\",monthly\n"
                          "2026-03-02,15.99,RUB,\"Second\",\"\",\"%1\",none\n"
                          "2026-03-18,-0.05,RUB,\"Refund\",\"\",\"\",none\n")
            .arg(tag.name));
}

} // namespace
} // namespace dravik
