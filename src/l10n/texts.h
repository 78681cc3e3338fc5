#pragma once

#include "core/state/state_scope.h"
#include "l10n/app_localizations.h"

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

namespace dravik {

class Session;

// AppLocalizations (built outside this module) as a QML value type, so that tools know the
// members behind `Texts.set`.
struct AppLocalizationsForeign {
    Q_GADGET
    QML_FOREIGN(dravik::AppLocalizations)
    QML_VALUE_TYPE(appLocalizations)
};

// The text set of the language in effect, for QML: `Texts.set.feed`,
// `Texts.set.spentIn(month)`. One per engine, following the language node of the engine's
// session; switching the language replaces the set, so every bound text redraws. An engine
// without a session shows English.
class Texts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    Q_PROPERTY(dravik::AppLocalizations set READ set NOTIFY languageChanged)

public:
    static Texts* create(QQmlEngine* engine, QJSEngine*);
    // Follows the language of `session`, or English for none.
    explicit Texts(Session* session, QObject* parent = nullptr);
    ~Texts() override;

    // "en" or "ru".
    QString language() const { return set_.localeName(); }
    AppLocalizations set() const { return set_; }

signals:
    void languageChanged();

private:
    void readLanguage(ProviderContainer& container);

    AppLocalizations set_;
    // Last: its subscription closes before anything it calls goes.
    StateScope scope_;
};

} // namespace dravik
