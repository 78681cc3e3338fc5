#pragma once

#include "l10n/app_localizations.h"

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

namespace dravik {

// AppLocalizations (built outside this module) as a QML value type, so that tools know the
// members behind `Texts.set`.
struct AppLocalizationsForeign {
    Q_GADGET
    QML_FOREIGN(dravik::AppLocalizations)
    QML_VALUE_TYPE(appLocalizations)
};

// The text set of the language in effect, for QML: `Texts.set.feed`,
// `Texts.set.spentIn(month)`. Switching the language replaces the set, so every bound text
// redraws; view models that make texts follow `Texts.language`.
class Texts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    Q_PROPERTY(dravik::AppLocalizations set READ set NOTIFY languageChanged)

public:
    // One instance for the process; every engine shares it.
    static Texts* instance();
    static Texts* create(QQmlEngine*, QJSEngine*);

    // "en" or "ru".
    QString language() const { return set_.localeName(); }
    AppLocalizations set() const { return set_; }
    // Switches to the text set of `code` (English for a code without one).
    void setLanguage(const QString& code);

signals:
    void languageChanged();

private:
    Texts() = default;
    AppLocalizations set_;
};

} // namespace dravik
