#pragma once

#include "core/state/state_scope.h"
#include "core/widgets/choice_option.h"

#include <QObject>
#include <QList>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace dravik {

class Session;

// The settings page's header, language card and budget card: the chosen language, the
// version, the stored budgets, and the writes of the language and budgets.
class SettingsModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The selected language segment: "system", "ru" or "en".
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    // The language the segments are labelled in: "en" or "ru".
    Q_PROPERTY(QString interfaceLanguage READ interfaceLanguage WRITE setInterfaceLanguage NOTIFY
            interfaceLanguageChanged)
    // The language segments, in order.
    Q_PROPERTY(QList<dravik::ChoiceOption> languageOptions READ languageOptions NOTIFY
            interfaceLanguageChanged)
    // The installed version's name; empty while it is being read.
    Q_PROPERTY(QString version READ version NOTIFY versionChanged)
    // Whether the budgets have been read once; the fields fill from them then.
    Q_PROPERTY(bool budgetsLoaded READ budgetsLoaded NOTIFY budgetsChanged)

public:
    explicit SettingsModel(QObject* parent = nullptr);
    explicit SettingsModel(Session& session, QObject* parent = nullptr);
    ~SettingsModel() override;

    void classBegin() override;
    void componentComplete() override { }

    QString language() const;
    QString interfaceLanguage() const { return interfaceLanguage_; }
    void setInterfaceLanguage(const QString& code);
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
    void interfaceLanguageChanged();
    void versionChanged();
    void budgetsChanged();

private:
    void attach(Session& session);

    QPointer<Session> session_;
    QString interfaceLanguage_ = QStringLiteral("en");
    // Last: its subscriptions close before anything they call goes.
    StateScope scope_;
};

} // namespace dravik
