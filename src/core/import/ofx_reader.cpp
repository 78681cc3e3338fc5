#include "core/import/ofx_reader.h"

#include "core/import/fields.h"
#include "core/import/row_text.h"

#include <libofx/libofx.h>

#include <QDateTime>
#include <QFile>
#include <QLibrary>

#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

namespace dravik::import {

bool looksLikeOfx(const QByteArray& head)
{
    return head.contains("OFXHEADER") || head.contains("<OFX>") || head.contains("<?OFX");
}

namespace {

struct Collect {
    QList<PlannedRow> rows;
    int number = 0;
    bool statement = false;
};

QString text(const char* s)
{
    // OFX 1.x files are often in a single-byte encoding; libofx hands the bytes on.
    const QByteArray b(s);
    const QString utf8 = QString::fromUtf8(b);
    return utf8.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(b) : utf8;
}

int onTransaction(const OfxTransactionData data, void* out)
{
    auto* c = static_cast<Collect*>(out);
    PlannedRow p;
    p.line = ++c->number;
    p.title = importedText(data.name_valid ? text(data.name) : QString(), TextKind::title, false);
    p.note = importedText(data.memo_valid ? text(data.memo) : QString(), TextKind::note, false);
    QString currency;
    if (data.currency_valid)
        currency = text(data.currency);
    else if (data.account_ptr && data.account_ptr->currency_valid)
        currency = text(data.account_ptr->currency);
    p.currency = currencyOf(currency).value_or(QStringLiteral("RUB"));
    if (!data.date_posted_valid) {
        p.problem = RowProblem::badDate;
    } else {
        p.spentOn = QDateTime::fromSecsSinceEpoch(data.date_posted)
                        .date()
                        .toString(QStringLiteral("yyyy-MM-dd"));
        std::optional<std::int64_t> minor;
        // Cents from the double libofx gives, rounded: 12.34 is 12.339999... in binary.
        if (data.amount_valid && std::isfinite(data.amount) && std::fabs(data.amount) < 9.0e16)
            minor = std::llround(data.amount * 100.0);
        p.problem = classifyAmount(minor, SignRule::outflowsNegative, p.amountMinor);
    }
    p.included = p.problem == RowProblem::none;
    c->rows.append(std::move(p));
    return 0;
}

int onStatement(const OfxStatementData, void* out)
{
    static_cast<Collect*>(out)->statement = true;
    return 0;
}

// libofx (with the SGML parser it brings) is opened on the first OFX file rather than linked:
// every start would otherwise load and relocate it, and keep its pages, for a rare import.
struct Libofx {
    decltype(&libofx_get_new_context) newContext = nullptr;
    decltype(&libofx_free_context) freeContext = nullptr;
    decltype(&ofx_set_transaction_cb) setTransactionCb = nullptr;
    decltype(&ofx_set_statement_cb) setStatementCb = nullptr;
    decltype(&libofx_proc_file) procFile = nullptr;
    // The library's message switches, all off: it would print to the console otherwise.
    std::vector<int*> messageSwitches;

    static const Libofx* open()
    {
        static const std::unique_ptr<Libofx> loaded = [] {
            QLibrary library(QStringLiteral("ofx"), 7);
            auto l = std::make_unique<Libofx>();
            auto get = [&library](auto& fn, const char* name) {
                fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(library.resolve(name));
                return fn != nullptr;
            };
            bool ok = library.load() && get(l->newContext, "libofx_get_new_context")
                && get(l->freeContext, "libofx_free_context")
                && get(l->setTransactionCb, "ofx_set_transaction_cb")
                && get(l->setStatementCb, "ofx_set_statement_cb")
                && get(l->procFile, "libofx_proc_file");
            for (const char* name : {"ofx_PARSER_msg", "ofx_DEBUG_msg", "ofx_DEBUG1_msg",
                     "ofx_DEBUG2_msg", "ofx_DEBUG3_msg", "ofx_DEBUG4_msg", "ofx_DEBUG5_msg",
                     "ofx_STATUS_msg", "ofx_INFO_msg", "ofx_WARNING_msg", "ofx_ERROR_msg"}) {
                int* flag = ok ? reinterpret_cast<int*>(library.resolve(name)) : nullptr;
                ok = ok && flag;
                l->messageSwitches.push_back(flag);
            }
            // Never unloaded: its code is called again on the next file.
            return ok ? std::move(l) : nullptr;
        }();
        return loaded.get();
    }
};

} // namespace

QList<PlannedRow> readOfx(const QString& path)
{
    const Libofx* ofx = Libofx::open();
    if (!ofx)
        throw FileError(FileProblem::unreadable, "libofx could not be loaded");
    // libofx keeps its message switches and parser state in globals.
    static std::mutex oneAtATime;
    const std::lock_guard lock(oneAtATime);
    for (int* flag : ofx->messageSwitches)
        *flag = 0;
    Collect collect;
    std::unique_ptr<void, decltype(&libofx_free_context)> ctx(ofx->newContext(), ofx->freeContext);
    ofx->setTransactionCb(ctx.get(), onTransaction, &collect);
    ofx->setStatementCb(ctx.get(), onStatement, &collect);
    const QByteArray file = QFile::encodeName(path);
    ofx->procFile(ctx.get(), file.constData(), AUTODETECT);
    if (!collect.statement && collect.rows.isEmpty())
        throw FileError(FileProblem::unreadable, "no OFX statement in the file");
    return collect.rows;
}

} // namespace dravik::import
