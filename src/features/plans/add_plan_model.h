#pragma once

#include "core/db/records.h"
#include "core/providers/sheet_write.h"
#include "core/widgets/tag_value.h"
#include "features/plans/plan_values.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace dravik {

class Session;

// The state of one open add-plan sheet: its fields, the labels derived from them, the tags
// it offers, and its save and delete. Once a save or a delete has been written the sheet is
// closing: a second Enter or click does nothing.
class AddPlanModel : public dravik::SheetWrite {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY fieldsChanged)
    Q_PROPERTY(QString amount READ amount WRITE setAmount NOTIFY fieldsChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY fieldsChanged)
    // "RUB" or "USD".
    Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY fieldsChanged)
    Q_PROPERTY(int priority READ priority WRITE setPriority NOTIFY fieldsChanged)
    // "" for no tag.
    Q_PROPERTY(QString tagId READ tagId WRITE setTagId NOTIFY fieldsChanged)
    // A day key, or "" for none; the sheet can set a day but not clear it.
    Q_PROPERTY(QString plannedOn READ plannedOn WRITE setPlannedOn NOTIFY fieldsChanged)

    Q_PROPERTY(bool isEdit READ isEdit NOTIFY fieldsChanged)
    Q_PROPERTY(QString dateLabel READ dateLabel NOTIFY fieldsChanged)
    // The date picker's first, initial and last days.
    Q_PROPERTY(QString pickerFrom READ pickerFrom NOTIFY fieldsChanged)
    Q_PROPERTY(QString pickerInitial READ pickerInitial NOTIFY fieldsChanged)
    Q_PROPERTY(QString pickerTo READ pickerTo NOTIFY fieldsChanged)
    // 1, 2 and 3 with their labels.
    Q_PROPERTY(QList<dravik::PriorityOption> priorities READ priorities NOTIFY textsChanged)
    // In the tags node's order.
    Q_PROPERTY(QList<dravik::TagValue> tags READ tags NOTIFY tagsChanged)

public:
    explicit AddPlanModel(QObject* parent = nullptr);
    explicit AddPlanModel(Session& session, QObject* parent = nullptr);
    ~AddPlanModel() override;

    // Sets the fields from `edit`, an item map (planToVariant), or for a new plan when it
    // is not one.
    Q_INVOKABLE void start(const QVariant& edit);
    Q_INVOKABLE void toggleTag(const QString& id);
    // Starts `_save`; `saved` follows a successful write. A blank title does nothing.
    Q_INVOKABLE void save();
    // Starts `_delete` (edit only); `saved` follows.
    Q_INVOKABLE void remove();

    QString title() const { return title_; }
    void setTitle(const QString& v);
    QString amount() const { return amount_; }
    void setAmount(const QString& v);
    QString note() const { return note_; }
    void setNote(const QString& v);
    QString currency() const { return currency_; }
    void setCurrency(const QString& v);
    int priority() const { return priority_; }
    void setPriority(int v);
    QString tagId() const { return tagId_; }
    void setTagId(const QString& v);
    QString plannedOn() const { return plannedOn_; }
    void setPlannedOn(const QString& v);

    bool isEdit() const { return edit_.has_value(); }
    QString dateLabel() const;
    QString pickerFrom() const;
    QString pickerInitial() const;
    QString pickerTo() const;
    QList<PriorityOption> priorities() const;
    QList<TagValue> tags() const { return tags_; }

signals:
    void fieldsChanged();
    void tagsChanged();

private:
    void attached(Session& session) override;
    void onLanguageChanged() override { emit fieldsChanged(); }
    void readTags();

    std::optional<WishlistItem> edit_;
    QString title_;
    QString amount_;
    QString note_;
    QString currency_ = QStringLiteral("RUB");
    // The code of the row being edited as it is stored.
    QString storedCurrency_;
    template <typename Changes> void keepStoredCurrency(Changes& changes) const;
    int priority_ = 2;
    QString tagId_;
    QString plannedOn_;
    QList<TagValue> tags_;
};

} // namespace dravik
