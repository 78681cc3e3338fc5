/*
 * Runs one CSV export as a background coroutine of the session: read the expenses, build the
 * bytes, ask for a path, write the file, announce it. The exporter gets its session in classBegin
 * when QML creates it, or through the constructor. Both the exporter and the session can go while
 * the coroutine waits, so it holds them as QPointers.
 */
#include "features/settings/csv_exporter.h"

#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "features/settings/csv_export.h"
#include "features/settings/save_file_dialog_node.h"

namespace dravik {

CsvExporter::CsvExporter(QObject* parent)
    : QObject(parent)
{
}

CsvExporter::CsvExporter(Session& session, QObject* parent)
    : QObject(parent)
{
    attach(session);
}

CsvExporter::~CsvExporter() = default;

void CsvExporter::classBegin()
{
    if (Session* session = Session::require(this))
        attach(*session);
}

void CsvExporter::attach(Session& session)
{
    session_ = &session;
    scope_.watch(session.container(), tagsProvider, [] { });
}

void CsvExporter::setBusy(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    emit busyChanged();
}

void CsvExporter::exportCsv(QObject* context)
{
    if (!session_ || busy_)
        return;
    // Set before the task starts, so that the task's own reset comes after it and a second call is
    // turned away.
    setBusy(true);
    session_->startBackground(_exportCsv(this, session_, context));
}

QCoro::Task<> CsvExporter::_exportCsv(
    QPointer<CsvExporter> self, QPointer<Session> session, QPointer<QObject> context)
{
    // Lives in the coroutine's frame, so busy is cleared on each way out: a missing session, a
    // cancelled dialog, a failed write or an exception.
    struct Done {
        QPointer<CsvExporter> self;
        ~Done()
        {
            if (self)
                self->setBusy(false);
        }
    } done{self};

    auto db = session->container().read(dbProvider);
    const QList<Expense> expenses = co_await db->allExpensesOnce();
    if (!session)
        co_return;
    ProviderContainer& c = session->container();
    // Tags not read yet mean no names.
    const QList<Tag> tags = readOr(c, QList<Tag>(), [](ProviderContainer& container) {
        return container.read(tagsProvider).valueOrNull().value_or(QList<Tag>());
    });
    QHash<QString, QString> names;
    for (const Tag& t : tags)
        names.insert(t.id, t.name);
    // Text and name are fixed before the dialog opens. The file holds the data as read at the
    // request, and the session is not needed after the wait.
    const QByteArray bytes = csv::exportText(expenses, names).toUtf8();
    const QString name = csv::suggestedFileName(c.read(todayProvider));

    auto dialog = c.read(saveFileDialogProvider);
    const std::optional<QString> path = co_await dialog->askSavePath(name, context.data());
    if (!path || path->isEmpty())
        co_return;
    if (!csv::writeFileAtomically(*path, bytes))
        co_return;
    // The message is shown only while the screen is.
    if (self)
        emit self->exported(*path);
}

} // namespace dravik
