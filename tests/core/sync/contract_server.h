#pragma once

#include "scripted_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>

#include <functional>

namespace dravik::test {

// An in-memory sync server for one account that keeps the server contract: it stores pushed
// rows (keeping the newer change time, the pushed one on a tie), answers with every row
// changed after the cursor (the rows just pushed among them) and its new cursor, and
// refuses unknown tokens with 401.
class ContractServer {
public:
    explicit ContractServer(ScriptedServer& server)
    {
        server.setHandler([this](const std::shared_ptr<Exchange>& e) { handle(*e); });
    }

    QSet<QByteArray> tokens{"tok-a", "tok-b"};
    int syncs = 0;
    // When set, the next sync is stored at once but answered only by release().
    bool holdNext = false;
    bool holding() const { return bool(held_); }
    void release()
    {
        auto answer = std::move(held_);
        held_ = nullptr;
        if (answer)
            answer();
    }

private:
    struct Stored {
        QJsonObject row;
        qint64 seq = 0;
    };

    void handle(Exchange& e)
    {
        const RecordedRequest& r = e.request();
        if (r.target != "/v1/sync") {
            e.respond(404, R"({"error":"not here"})");
            return;
        }
        if (!tokens.contains(r.header("Authorization").mid(7))) {
            e.respond(401, R"({"error":"unknown token"})");
            return;
        }
        ++syncs;
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        const qint64 cursor = body.value("cursor").toInteger();
        const QJsonObject pushed = body.value("changes").toObject();
        QJsonObject changes;
        for (const char* table : {"tags", "expenses", "wishlist"}) {
            QMap<QString, Stored>& rows = tables_[table];
            for (const QJsonValue& v : pushed.value(table).toArray()) {
                const QJsonObject row = v.toObject();
                Stored& s = rows[row.value("id").toString()];
                if (s.row.isEmpty()
                    || row.value("updated_at_ms").toInteger()
                        >= s.row.value("updated_at_ms").toInteger())
                    s.row = row;
                // Sent back to everyone, the pusher included.
                s.seq = ++seq_;
            }
            QJsonArray out;
            for (const Stored& s : rows)
                if (s.seq > cursor)
                    out.push_back(s.row);
            changes.insert(table, out);
        }
        const QJsonObject answer{{"changes", changes}, {"cursor", seq_}};
        const QByteArray text = QJsonDocument(answer).toJson(QJsonDocument::Compact);
        if (holdNext) {
            holdNext = false;
            held_ = [e, text]() mutable { e.respond(200, text); };
            return;
        }
        e.respond(200, text);
    }

    QMap<QString, QMap<QString, Stored>> tables_;
    std::function<void()> held_;
    qint64 seq_ = 0;
};

} // namespace dravik::test
