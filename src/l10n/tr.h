#pragma once

#include <QQmlPropertyMap>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace dravik {

// The texts of the language in effect, as properties QML binds to: `Tr.feed`. Switching
// the language replaces every value at once, so every bound text redraws.
class Tr : public QQmlPropertyMap {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)

public:
    // One instance for the process; every engine shares it.
    static Tr* instance();
    static Tr* create(QQmlEngine*, QJSEngine*);

    // "en" or "ru".
    QString language() const { return language_; }
    // Switches to the text set of `code` ("en" or "ru").
    void setLanguage(const QString& code);

    // The texts that take arguments.
    Q_INVOKABLE QString spentIn(const QString& month) const;
    Q_INVOKABLE QString overBudget(const QString& amount) const;
    Q_INVOKABLE QString budgetLeft(const QString& left, const QString& perDay) const;
    Q_INVOKABLE QString versionLabel(const QString& version) const;
    Q_INVOKABLE QString signedInAs(const QString& email) const;
    Q_INVOKABLE QString codeSentTo(const QString& email) const;

signals:
    void languageChanged();

private:
    Tr();
    QString language_;
};

} // namespace dravik
