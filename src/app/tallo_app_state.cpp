#include "app/tallo_app_state.h"

#include "core/theme/typography.h"

#include "l10n/texts.h"
#include "l10n/app_localizations.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>

namespace dravik {

namespace {

std::optional<QStringList>& systemLanguagesOverride()
{
    static std::optional<QStringList> languages;
    return languages;
}

QStringList systemLanguages()
{
    if (systemLanguagesOverride())
        return *systemLanguagesOverride();
    return QLocale::system().uiLanguages();
}

// Background work whose failures are handled where it is defined.
QCoro::Task<> runQuietly(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

// The first materializer run and, only once it has finished, the first sync.
QCoro::Task<> followUp()
{
    try {
        co_await appBackend().runMaterializer();
    } catch (...) {
        co_return; // a later sync pushes what was written
    }
    try {
        co_await appBackend().syncNow();
    } catch (...) {
    }
}

} // namespace

void TalloAppState::setSystemLanguagesForTesting(std::optional<QStringList> languages)
{
    systemLanguagesOverride() = std::move(languages);
}

TalloAppState::TalloAppState(QObject* parent)
    : QObject(parent)
{
    applyLanguage();
}

TalloAppState::~TalloAppState() = default;

void TalloAppState::loadFonts()
{
    loadBundledFonts();
}

void TalloAppState::start()
{
    if (started_)
        return;
    started_ = true;
    AppBackend& backend = appBackend();

    wasActive_ = QGuiApplication::applicationState() == Qt::ApplicationActive;
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
        &TalloAppState::onApplicationStateChanged);

    backend.startSeeding();
    backend.startUpdateService();
    // After the first build: materializer, then the first sync.
    QTimer::singleShot(0, this, [] { followUp(); });

    backend.listenRecurring([] { runQuietly(appBackend().runMaterializer()); });
    backend.watchLocale([this](std::optional<QString> code) {
        requested_ = std::move(code);
        applyLanguage();
    });
    backend.watchEntry([this](EntryState state) {
        static constexpr Entry map[] = {Loading, Login, Home, Failed};
        const Entry next = map[int(state)];
        if (next != entry_) {
            entry_ = next;
            emit entryChanged();
        }
    });
}

void TalloAppState::enterHome(bool skipped)
{
    runQuietly(appBackend().enterHome(skipped));
}

void TalloAppState::setLocale(const QString& code)
{
    std::optional<QString> choice;
    if (!code.isEmpty())
        choice = code;
    _saveLocale(QPointer<TalloAppState>(this), std::move(choice));
}

QCoro::Task<> TalloAppState::_saveLocale(QPointer<TalloAppState> self, std::optional<QString> code)
{
    // A foreground action: its failure is shown, and the language in effect stays.
    QString failure;
    try {
        co_await appBackend().setLocale(std::move(code));
        co_return;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
    }
    if (self)
        emit self->languageSaveFailed(failure);
}

void TalloAppState::onApplicationStateChanged(Qt::ApplicationState state)
{
    // Only a return to the foreground syncs; the first activation at start does not.
    if (state != Qt::ApplicationActive) {
        return;
    }
    if (wasActive_)
        runQuietly(appBackend().syncNow());
    wasActive_ = true;
}

void TalloAppState::applyLanguage()
{
    const QString code = resolveLanguage(requested_, systemLanguages());
    toolkit_.apply(code);
    Texts::instance()->setLanguage(code);
    if (code == language_)
        return;
    language_ = code;
    if (QQmlEngine* engine = qmlEngine(this))
        engine->retranslate();
    emit languageChanged();
}

} // namespace dravik
