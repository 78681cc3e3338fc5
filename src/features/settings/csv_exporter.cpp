#include "features/settings/csv_exporter.h"

#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/widgets/tag_values.h"
#include "features/settings/csv_export.h"
#include "features/settings/save_file_dialog_node.h"

namespace dravik {

CsvExporter::CsvExporter(QObject* parent)
    : SessionViewModel(parent)
{
}

CsvExporter::CsvExporter(Session& session, QObject* parent)
    : CsvExporter(parent)
{
    attach(session);
}

CsvExporter::~CsvExporter() = default;

void CsvExporter::attached(Session&)
{
    // Keeps the tags read while the export can be asked for, so their names are there.
    watch(tagValuesProvider, [] {});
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
    if (!session() || busy_)
        return;
    setBusy(true);
    session()->startBackground(_exportCsv(this, session(), context));
}

QCoro::Task<> CsvExporter::_exportCsv(
    QPointer<CsvExporter> self, QPointer<Session> session, QPointer<QObject> context)
{
    struct Done {
        QPointer<CsvExporter> self;
        ~Done()
        {
            if (self)
                self->setBusy(false);
        }
    } done{self};

    auto db = session->container().read(dbProvider);
    // Tags not read yet mean no names.
    const QList<TagValue> tags = readOr(session->container(), QList<TagValue>(),
        [](ProviderContainer& container) { return container.read(tagValuesProvider); });
    QHash<QString, QString> names;
    for (const TagValue& t : tags)
        names.insert(t.id, t.name);
    // The lines are made on the store's worker as the rows are read, in batches: a million
    // expenses neither sit in memory as records nor hold up the window while they are
    // written out.
    auto bytes = std::make_shared<QByteArray>(csv::fileStart());
    std::function<void(const Expense&)> line
        = [bytes, names](const Expense& e) { csv::appendLine(*bytes, e, names); };
    auto reading = db->forEachExpenseByDay(std::move(line));
    co_await reading;
    if (!session)
        co_return;
    ProviderContainer& c = session->container();
    const QString name = csv::suggestedFileName(c.read(todayProvider));

    auto dialog = c.read(saveFileDialogProvider);
    const std::optional<QString> path = co_await dialog->askSavePath(name, context.data());
    if (!path || path->isEmpty())
        co_return;
    if (!csv::writeFileAtomically(*path, *bytes))
        co_return;
    // The message is shown only while the screen is.
    if (self)
        emit self->exported(*path);
}

} // namespace dravik
