#pragma once

#include "core/db/records.h"
#include "core/providers/sheet_write.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace dravik {

class Session;

// The state of one open purchase sheet: the amount paid and the day, and the save that
// writes the expense and marks the plan purchased in one store transaction. Once written,
// a second Enter or click does nothing.
class PurchaseModel : public dravik::SheetWrite {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString amount READ amount WRITE setAmount NOTIFY fieldsChanged)
    // The day of the expense, a day key; today at first.
    Q_PROPERTY(QString date READ date WRITE setDate NOTIFY fieldsChanged)
    Q_PROPERTY(QString title READ title NOTIFY fieldsChanged)
    // "₽" or "$", after the amount.
    Q_PROPERTY(QString currencySymbol READ currencySymbol NOTIFY fieldsChanged)
    // Whether the plan has an amount of its own (the field then starts filled).
    Q_PROPERTY(bool hasPlannedAmount READ hasPlannedAmount NOTIFY fieldsChanged)
    Q_PROPERTY(QString dateLabel READ dateLabel NOTIFY fieldsChanged)
    // The date picker's first and last days.
    Q_PROPERTY(QString pickerFrom READ pickerFrom CONSTANT)
    Q_PROPERTY(QString pickerTo READ pickerTo NOTIFY fieldsChanged)

public:
    explicit PurchaseModel(QObject* parent = nullptr);
    explicit PurchaseModel(Session& session, QObject* parent = nullptr);
    ~PurchaseModel() override;

    // The plan being bought, an item map (planToVariant).
    Q_INVOKABLE void start(const QVariant& item);
    // Starts `_save`; `saved` follows a successful write. An amount that does not parse or
    // is 0 does nothing.
    Q_INVOKABLE void save();

    QString amount() const { return amount_; }
    void setAmount(const QString& v);
    QString date() const { return date_; }
    void setDate(const QString& v);
    QString title() const { return item_.title; }
    QString currencySymbol() const;
    bool hasPlannedAmount() const { return item_.amountMinor != 0; }
    QString dateLabel() const;
    QString pickerFrom() const { return QStringLiteral("2020-01-01"); }
    QString pickerTo() const { return todayKey(); }

signals:
    void fieldsChanged();

private:
    void attached(Session& session) override;
    void onLanguageChanged() override { emit fieldsChanged(); }
    QString todayKey() const;

    WishlistItem item_;
    QString amount_;
    QString date_;
};

} // namespace dravik
