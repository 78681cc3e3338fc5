/*
 * Connects update checks to the desktop app. The override supplies an AppcastUpdater as the update
 * framework and hands it a QuickUpdatePrompt, which shows an answer in a QML window of its own
 * engine. UpdateLinks sends both the question whether a link can be opened and the opening itself
 * through openHttpsLink, so the two follow one rule.
 */
#include "features/settings/desktop_updates.h"

#include "core/providers/background_work.h"
#include "core/providers/service_nodes.h"
#include "core/update/update_service.h"
#include "core/widgets/icon_provider.h"
#include "core/widgets/sheets.h"
#include "platform/app_info.h"

#include <QDesktopServices>
#include <QQmlComponent>
#include <QQmlEngine>

namespace dravik {

Override desktopUpdateFramework()
{
    return updateFrameworkProvider.overrideWith([](Ref& ref) -> std::shared_ptr<UpdateFramework> {
        auto clock = ref.watch(clockProvider);
        QString installed;
        try {
            installed = AppInfo::versionName();
        } catch (...) {
            // Unreadable: no feed item counts as newer.
        }
        // Held weakly: a task handed over after the background work is gone is dropped.
        const QPointer<BackgroundWork> work = ref.read(backgroundWorkProvider).get();
        // The updater refers to the clock; the deleter keeps it until the updater is gone.
        return std::shared_ptr<AppcastUpdater>(
            new AppcastUpdater(*clock, installed, std::make_shared<QuickUpdatePrompt>(),
                [work](QCoro::Task<> task) {
                    if (work)
                        work->start(std::move(task));
                }),
            [clock](AppcastUpdater* u) { delete u; });
    });
}

QuickUpdatePrompt::QuickUpdatePrompt() = default;

QuickUpdatePrompt::~QuickUpdatePrompt()
{
    // Runs before the members are destroyed, so the window goes before its engine. Deleting null
    // does nothing, so having no window is fine.
    delete window_.data();
}

void QuickUpdatePrompt::showUpdate(const UpdateItem& item, const QString& installedVersion)
{
    // The keys must match property names in UpdateWindow.qml, which receives them as initial
    // values.
    show({{QStringLiteral("available"), true}, {QStringLiteral("version"), item.version},
        {QStringLiteral("installedVersion"), installedVersion},
        {QStringLiteral("link"), item.link}});
}

void QuickUpdatePrompt::showUpToDate(const QString& installedVersion)
{
    show({{QStringLiteral("available"), false},
        {QStringLiteral("installedVersion"), installedVersion}});
}

void QuickUpdatePrompt::show(const QVariantMap& properties)
{
    // One window at a time: a new answer replaces the one on show.
    delete window_.data();
    // Made at the first answer and kept for later ones. The engine takes ownership of the image
    // provider.
    if (!engine_) {
        engine_ = std::make_unique<QQmlEngine>();
        engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine_->addImageProvider(QStringLiteral("icons"), new IconProvider);
    }
    QQmlComponent component(
        engine_.get(), dravikModuleFile(QStringLiteral("Settings/UpdateWindow.qml")));
    // The caller owns the created object, hence the deletes above. If the QML cannot be loaded
    // this is null and no window appears.
    window_ = component.createWithInitialProperties(properties);
}

bool UpdateLinks::canOpen(const QUrl& url) const
{
    // The callback opens nothing and just agrees, so the result is that of the link check alone.
    return openHttpsLink(url, [](const QUrl&) { return true; });
}

bool UpdateLinks::open(const QUrl& url) const
{
    return openHttpsLink(url, [](const QUrl& link) { return QDesktopServices::openUrl(link); });
}

} // namespace dravik
