#pragma once

#include <QQmlPropertyMap>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace dravik {

// The fixed texts of the feed and the quick-add sheet in the language given, as properties:
// `ExpenseTexts { id: texts; language: Tr.language }` then `texts.save`.
class ExpenseTexts : public QQmlPropertyMap {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)

public:
    explicit ExpenseTexts(QObject* parent = nullptr);

    QString language() const { return language_; }
    void setLanguage(const QString& code);

signals:
    void languageChanged();

private:
    QString language_;
};

} // namespace dravik
