#pragma once

#include "app/app_backend.h"
#include "core/state/state.h"

#include <memory>
#include <vector>

namespace dravik {

// The window's view of the root container of the state graph.
class ProvidersBackend final : public AppBackend {
public:
    // `overrides` replace nodes (tests and the screenshot renderer); the application has none.
    explicit ProvidersBackend(std::vector<Override> overrides = {});
    ~ProvidersBackend() override;

    ProviderContainer& container() { return *container_; }

    void startSeeding() override;
    void startUpdateService() override;
    QCoro::Task<> runMaterializer() override;
    QCoro::Task<> syncNow() override;
    void listenRecurring(std::function<void()> onChange) override;
    void watchEntry(std::function<void(EntryState)> onChange) override;
    QCoro::Task<> enterHome(bool skipped) override;
    void watchLocale(std::function<void(std::optional<QString>)> onChange) override;
    QCoro::Task<> setLocale(std::optional<QString> code) override;

private:
    std::unique_ptr<ProviderContainer> container_;
    std::vector<ProviderSubscription> subscriptions_;
};

} // namespace dravik
