#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace dravik {

// The longest texts the sync server takes, for the fields where a person types them:
// `maximumLength: TextLimits.title`. A field capped at N UTF-16 units never holds more than
// N code points, which is what the server counts.
class TextLimits : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int title READ title CONSTANT)
    Q_PROPERTY(int note READ note CONSTANT)
    Q_PROPERTY(int tagName READ tagName CONSTANT)

public:
    using QObject::QObject;
    static int title();
    static int note();
    static int tagName();
};

// Watches a capped text field (TextField, TextInput) for a paste that does not fit: the
// field keeps what fits, as its maximumLength does, and `cut` follows so the form can say
// so. Typing at the limit just stops, without a word.
class PasteCut : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)

public:
    using QObject::QObject;
    ~PasteCut() override;

    QQuickItem* target() const { return target_; }
    void setTarget(QQuickItem* target);

    // Whether pasting `pasted` over the selection of a field holding `length` units, capped
    // at `maximum`, loses some of it.
    static bool cuts(int length, int selected, int pasted, int maximum);

signals:
    void targetChanged();
    void cut();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickItem> target_;
};

} // namespace dravik
