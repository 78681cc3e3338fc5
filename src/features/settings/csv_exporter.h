#pragma once

#include "core/providers/session_view_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace dravik {

class Session;

// "Export to CSV": every expense that is not deleted, oldest day first, into a file the
// person picks in the save-file dialog. A cancelled dialog does nothing; a file that cannot
// be written is not reported.
class CsvExporter : public dravik::SessionViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit CsvExporter(QObject* parent = nullptr);
    explicit CsvExporter(Session& session, QObject* parent = nullptr);
    ~CsvExporter() override;

    bool busy() const { return busy_; }
    // Runs the export; the dialog opens over the window of `context`.
    Q_INVOKABLE void exportCsv(QObject* context);

signals:
    void busyChanged();
    // The file was written.
    void exported(const QString& path);

private:
    static QCoro::Task<> _exportCsv(
        QPointer<CsvExporter> self, QPointer<Session> session, QPointer<QObject> context);
    void setBusy(bool busy);
    void attached(Session& session) override;

    bool busy_ = false;
};

} // namespace dravik
