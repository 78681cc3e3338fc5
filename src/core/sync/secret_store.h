#pragma once

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

namespace dravik {

// The platform's secure credential store, as the sync engine uses it: one text entry per
// key. The sign-in token lives here and nowhere else.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

} // namespace dravik
