#pragma once

#include <QValidator>
#include <QtQml/qqmlregistration.h>

namespace dravik {

// The amount field's filter. It changes the text in place instead of refusing it, so a
// dropped character never needs a write to `text` from QML, which would cut the field's
// binding to the form.
class AmountValidator : public QValidator {
    Q_OBJECT
    QML_ELEMENT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};

} // namespace dravik
