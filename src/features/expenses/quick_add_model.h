#pragma once

#include "core/providers/sheet_write.h"
#include "core/providers/suggestions.h"
#include "core/widgets/tag_value.h"
#include "features/expenses/feed_values.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace dravik {

class Session;

// The state of one open quick-add sheet: its fields, the labels derived from them, the tags
// and suggestions it offers, and its save and delete. Once a save or a delete has been
// written the sheet is closing: a second Enter or click does nothing.
class QuickAddModel : public dravik::SheetWrite {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString amount READ amount WRITE setAmount NOTIFY fieldsChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY fieldsChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY fieldsChanged)
    // "RUB" or "USD".
    Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY fieldsChanged)
    // "" for no tag.
    Q_PROPERTY(QString tagId READ tagId WRITE setTagId NOTIFY fieldsChanged)
    Q_PROPERTY(QString date READ date WRITE setDate NOTIFY fieldsChanged)
    Q_PROPERTY(QString recurrence READ recurrence WRITE setRecurrence NOTIFY fieldsChanged)
    // "" for no end.
    Q_PROPERTY(QString until READ until WRITE setUntil NOTIFY fieldsChanged)
    Q_PROPERTY(bool showNote READ showNote WRITE setShowNote NOTIFY fieldsChanged)

    Q_PROPERTY(bool isEdit READ isEdit NOTIFY fieldsChanged)
    Q_PROPERTY(bool isRule READ isRule NOTIFY fieldsChanged)
    Q_PROPERTY(QString sheetTitle READ sheetTitle NOTIFY fieldsChanged)
    Q_PROPERTY(QString dateLabel READ dateLabel NOTIFY fieldsChanged)
    Q_PROPERTY(QString endLabel READ endLabel NOTIFY fieldsChanged)
    Q_PROPERTY(QString recurrenceLabel READ recurrenceLabel NOTIFY fieldsChanged)
    // In menu order.
    Q_PROPERTY(QList<dravik::RecurrenceOption> recurrenceOptions READ recurrenceOptions NOTIFY
            textsChanged)
    // In the tags node's order.
    Q_PROPERTY(QList<dravik::TagValue> tags READ tags NOTIFY tagsChanged)
    // Shown only for a new one-off entry.
    Q_PROPERTY(
        QList<dravik::QuickAddSuggestion> suggestions READ suggestions NOTIFY suggestionsChanged)

public:
    // Made by QML: works on the session of its engine.
    explicit QuickAddModel(QObject* parent = nullptr);
    // Made in C++: works on `session`.
    explicit QuickAddModel(Session& session, QObject* parent = nullptr);
    ~QuickAddModel() override;

    // Sets the fields from the sheet's inputs: `edit` an expense map (or nothing),
    // `initialDate` a day key or "", `initialRecurrence` a recurrence or "".
    Q_INVOKABLE void start(
        const QVariant& edit, const QString& initialDate, const QString& initialRecurrence);

    Q_INVOKABLE void toggleTag(const QString& id);
    Q_INVOKABLE void applySuggestion(int index);
    Q_INVOKABLE void clearUntil();
    // Starts `_save`; `saved` follows a successful write. An amount that does not parse or
    // is 0 does nothing.
    Q_INVOKABLE void save();
    // Starts `_delete` (edit only); `saved` follows.
    Q_INVOKABLE void remove();
    // After `saved`: "Saved to 12 December" when the entry went to a month other than the
    // one on show, else an empty text.
    Q_INVOKABLE QString savedNotice() const;

    QString amount() const { return amount_; }
    void setAmount(const QString& v);
    QString title() const { return title_; }
    void setTitle(const QString& v);
    QString note() const { return note_; }
    void setNote(const QString& v);
    QString currency() const { return currency_; }
    void setCurrency(const QString& v);
    QString tagId() const { return tagId_; }
    void setTagId(const QString& v);
    QString date() const { return date_; }
    void setDate(const QString& v);
    QString recurrence() const { return recurrence_; }
    void setRecurrence(const QString& v);
    QString until() const { return until_; }
    void setUntil(const QString& v);
    bool showNote() const { return showNote_; }
    void setShowNote(bool v);

    bool isEdit() const { return editId_.has_value(); }
    bool isRule() const { return recurrence_ != QLatin1String("none"); }
    QString sheetTitle() const;
    QString dateLabel() const;
    QString endLabel() const;
    QString recurrenceLabel() const;
    QList<RecurrenceOption> recurrenceOptions() const;
    QList<TagValue> tags() const { return tags_; }
    QList<QuickAddSuggestion> suggestions() const;

signals:
    void fieldsChanged();
    void tagsChanged();
    void suggestionsChanged();

private:
    void attached(Session& session) override;
    void onLanguageChanged() override;
    QString todayKey() const;
    void readTags();
    void readSuggestions();

    std::optional<QString> editId_;
    QString amount_;
    QString title_;
    QString note_;
    QString currency_ = QStringLiteral("RUB");
    // The code of the row being edited as it is stored.
    QString storedCurrency_;
    template <typename Changes> void keepStoredCurrency(Changes& changes) const;
    QString tagId_;
    QString date_;
    QString recurrence_ = QStringLiteral("none");
    QString until_;
    bool showNote_ = false;

    QList<TagValue> tags_;
    QList<QuickAddSuggestion> suggestionList_;
    QList<ExpenseSuggestion> suggestionData_; // the suggestions' own fields, for applySuggestion
};

} // namespace dravik
