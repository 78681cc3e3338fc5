/*
 * Builds a sync engine over a database file in a temporary directory, an in-memory secret store
 * and a fake clock, and offers helpers to prepare and read that state. The engine is not handed
 * the scripted server: signIn joins the two by writing the server's url, a cursor and a token into
 * the same stores the engine was given. The helpers wait for their database tasks through await,
 * so a test can use them as plain calls.
 */
#pragma once

#include "core/db/database.h"
#include "core/sync/sync_engine.h"
#include "core/utils/fake_clock.h"
#include "memory_stores.h"
#include "qstring_printer.h"
#include "scripted_server.h"
#include "support/async.h"
#include "support/temp_dir.h"

#include <QJsonDocument>

#include <memory>

namespace dravik::test {

// A real store file, a credential store in memory, the scripted server and an engine.
class EngineTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        db = std::make_unique<AppDatabase>(path("tallo.sqlite"), fake);
        engine = std::make_unique<SyncEngine>(*db, secrets, fake);
    }
    void TearDown() override
    {
        // The engine was built on *db, so it goes before the database does.
        engine.reset();
        db.reset();
    }

    // Signed in on the scripted server, as verifyCode would leave it.
    void signIn(
        const QString& token = QStringLiteral("tok"), const QString& cursor = QStringLiteral("0"))
    {
        secrets.entries["sync.token"] = token;
        await(db->setValue("sync.server_url", server.url()));
        await(db->setValue("sync.cursor", cursor));
        // A sign-out mark left by an earlier step would contradict the token just stored.
        await(db->deleteValue("sync.signed_out"));
    }

    std::optional<QString> value(const QString& key) { return await(db->getValue(key)); }

    void sql(const char* text)
    {
        // One statement per ";" (the test texts hold none inside values).
        const QStringList statements = QString::fromUtf8(text).split(';', Qt::SkipEmptyParts);
        // The statements share one transaction. They may write to any table, so all are named,
        // while rows() only reads and names none.
        await(db->transaction(
            [statements](SqlConnection& c) {
                for (const QString& st : statements)
                    if (!st.trimmed().isEmpty())
                        c.execute(st.toStdString());
            },
            kAllTables));
    }

    template <typename T> QList<T> rows(const char* table)
    {
        // The table name is pasted in as it stands. Ordering by id lets tests compare lists by
        // position.
        const std::string q = std::string("SELECT * FROM \"") + table + "\" ORDER BY \"id\"";
        return await(db->transaction(
            [q](SqlConnection& c) {
                QList<T> out;
                SqlStatement st = c.prepare(q);
                while (st.step())
                    out.push_back(T::fromRow(st.row()));
                return out;
            },
            TableSet()));
    }

    static QJsonObject bodyOf(const RecordedRequest& r)
    {
        return QJsonDocument::fromJson(r.body).object();
    }

    FakeClock fake{1'700'000'000'000'000};
    MemorySecretStore secrets;
    ScriptedServer server;
    std::unique_ptr<AppDatabase> db;
    std::unique_ptr<SyncEngine> engine;
};

} // namespace dravik::test
