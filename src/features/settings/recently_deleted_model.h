#pragma once

#include "core/providers/recently_deleted.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace dravik {

class Session;

// The page of recently deleted rows: what was deleted in the last 30 days, newest first, a
// selection, and their restore. Read when the page opens and again after every restore.
class RecentlyDeletedModel : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(int count READ rowCountProperty NOTIFY countChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    enum Role {
        ItemIdRole = Qt::UserRole + 1,
        // "expense", "payment" or "plan".
        KindRole,
        KindTextRole,
        TitleRole,
        AmountTextRole,
        // The row's day (a plan may have none), in the interface language.
        DayTextRole,
        // "deleted Mar 18, 2026, 9:30 AM".
        DeletedTextRole,
        SelectedRole,
        // Everything above in one line, for screen readers.
        SpokenRole,
    };

    explicit RecentlyDeletedModel(QObject* parent = nullptr);
    explicit RecentlyDeletedModel(Session& session, QObject* parent = nullptr);
    ~RecentlyDeletedModel() override;

    void classBegin() override;
    void componentComplete() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString language() const { return language_; }
    void setLanguage(const QString& code);
    bool loading() const { return loading_; }
    int rowCountProperty() const { return int(items_.size()); }
    int selectedCount() const { return int(selected_.size()); }
    bool busy() const { return busy_; }
    QList<DeletedItem> items() const { return items_; }

    Q_INVOKABLE void reload();
    Q_INVOKABLE void toggle(int row);
    Q_INVOKABLE void restoreRow(int row);
    Q_INVOKABLE void restoreSelected();

signals:
    void languageChanged();
    void loadingChanged();
    void countChanged();
    void selectionChanged();
    void busyChanged();
    // After a restore: how many rows came back (the list is being read again).
    void restored(int count);

private:
    void attach(Session& session);
    void restoreRefs(QList<DeletedRef> refs);
    void setItems(QList<DeletedItem> items);
    static QCoro::Task<> _read(QPointer<RecentlyDeletedModel> self, QPointer<Session> session);
    static QCoro::Task<> _restore(
        QPointer<RecentlyDeletedModel> self, QPointer<Session> session, QList<DeletedRef> refs);

    QPointer<Session> session_;
    QString language_ = QStringLiteral("en");
    QList<DeletedItem> items_;
    QSet<QString> selected_; // ids
    bool loading_ = false;
    bool busy_ = false;
    int reads_ = 0; // only the newest read lands
};

} // namespace dravik
