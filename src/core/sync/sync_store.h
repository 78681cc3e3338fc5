#pragma once

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

namespace dravik {

// What the sync engine needs from the local store: the key-value pairs of the sign-in
// state. Parameters are taken by value because the operations are coroutines.
class SyncStore {
public:
    virtual ~SyncStore() = default;

    virtual QCoro::Task<std::optional<QString>> getValue(QString key) = 0;
    virtual QCoro::Task<> setValue(QString key, QString value) = 0;
    virtual QCoro::Task<> deleteValue(QString key) = 0;
};

} // namespace dravik
