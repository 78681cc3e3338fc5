#pragma once

#include "core/providers/session_view_model.h"
#include "core/widgets/choice_option.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace dravik {

class Session;

// The settings page's header, language card and budget card: the chosen language, the
// version, the stored budgets, and the writes of the language and budgets.
class SettingsModel : public dravik::SessionViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The selected language segment: "system", "ru" or "en".
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    // The language segments, in order, labelled in the interface language.
    Q_PROPERTY(QList<dravik::ChoiceOption> languageOptions READ languageOptions NOTIFY textsChanged)
    // The installed version's name; empty while it is being read.
    Q_PROPERTY(QString version READ version NOTIFY versionChanged)
    // Whether the budgets have been read once; the fields fill from them then.
    Q_PROPERTY(bool budgetsLoaded READ budgetsLoaded NOTIFY budgetsChanged)

public:
    explicit SettingsModel(QObject* parent = nullptr);
    explicit SettingsModel(Session& session, QObject* parent = nullptr);
    ~SettingsModel() override;

    QString language() const;
    QList<ChoiceOption> languageOptions() const;
    QString version() const;
    bool budgetsLoaded() const;

    // The first text of the budget field of `currencyCode` ("RUB", "USD").
    Q_INVOKABLE QString budgetText(const QString& currencyCode) const;
    // Stores the language of a segment; "system" removes the stored choice.
    Q_INVOKABLE void chooseLanguage(const QString& segment);
    // What a budget field keeps of `text`: digits, white space, "." and ",".
    Q_INVOKABLE QString budgetInput(const QString& text) const;
    // Stores the budget a field's text gives (nothing clears it), without waiting.
    Q_INVOKABLE void saveBudget(const QString& currencyCode, const QString& text);

signals:
    void languageChanged();
    void versionChanged();
    void budgetsChanged();

private:
    void attached(Session& session) override;
};

} // namespace dravik
