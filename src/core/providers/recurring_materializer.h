#pragma once

#include "core/state/state.h"

#include <memory>

namespace dravik {

// Writes the due occurrences of regular payments into the store as ordinary expenses,
// each under its occurrence id, so that none is written twice, on any device.
class RecurringMaterializer : public std::enable_shared_from_this<RecurringMaterializer> {
public:
    // How far back occurrences are written: 60 days of elapsed time.
    static constexpr std::int64_t lookBackSeconds = 5'184'000;

    explicit RecurringMaterializer(Ref ref)
        : ref_(std::move(ref))
    {
    }
    virtual ~RecurringMaterializer() = default;

    // Writes every occurrence of the last 60 days that the store does not hold (deleted
    // ones count as held), then asks for a sync if it wrote any. A call made while a run is
    // under way is dropped. Errors reach the caller; what was written stays. Virtual so that
    // tests of the window can see the runs it starts.
    virtual QCoro::Task<> run();
    bool isBusy() const { return busy_; }

private:
    Ref ref_;
    bool busy_ = false;
};

extern const Provider<std::shared_ptr<RecurringMaterializer>> recurringMaterializerProvider;

} // namespace dravik
