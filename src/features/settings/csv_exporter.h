#pragma once

#include "core/state/state_scope.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace dravik {

class Session;

// "Export to CSV": every expense that is not deleted, oldest day first, into a file the
// person picks in the save-file dialog. A cancelled dialog does nothing; a file that cannot
// be written is not reported.
class CsvExporter : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit CsvExporter(QObject* parent = nullptr);
    explicit CsvExporter(Session& session, QObject* parent = nullptr);
    ~CsvExporter() override;

    void classBegin() override;
    void componentComplete() override { }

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

    void attach(Session& session);

    QPointer<Session> session_;
    bool busy_ = false;
    // Keeps the tags read while the export can be asked for, so their names are there.
    StateScope scope_;
};

} // namespace dravik
