// Renders every screen and state of the window into PNG files, from a fixed demo store in
// a temporary documents folder and a fixed clock, at two sizes and in both languages.
//   dravik-screenshots OUT_DIR

#include "app/app_backend.h"
#include "app/app_session.h"
#include "core/sync/api_exception.h"
#include "core/utils/fake_clock.h"
#include "features/auth/sign_in_service.h"
#include "platform/standard_folders.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <cstdio>

namespace {

using namespace dravik;

// Holds the gate where the picture needs it and the language chosen for the run.
class ScriptedBackend final : public AppBackend {
public:
    ScriptedBackend(EntryState entry, QString language)
        : entry_(entry)
        , language_(std::move(language))
    {
    }
    void startSeeding() override { }
    void startUpdateService() override { }
    QCoro::Task<> runMaterializer() override { co_return; }
    QCoro::Task<> syncNow() override { co_return; }
    void listenRecurring(std::function<void()>) override { }
    void watchEntry(std::function<void(EntryState)> onChange) override { onChange(entry_); }
    QCoro::Task<> enterHome(bool) override { co_return; }
    void watchLocale(std::function<void(std::optional<QString>)> onChange) override
    {
        onChange(language_);
    }
    QCoro::Task<> setLocale(std::optional<QString>) override { co_return; }

private:
    EntryState entry_;
    QString language_;
};

// The sign-in screen's server: a code is always sent, and every code is refused.
class RefusingSignIn final : public SignInService {
public:
    QCoro::Task<> requestCode(QString) override { co_return; }
    QCoro::Task<> verifyCode(QString, QString) override
    {
        throw ApiException(400, QStringLiteral("invalid code"));
        co_return;
    }
    QCoro::Task<> firstSync() override { co_return; }
};

// How far the sign-in screen goes before the picture.
enum class SignIn { email, code, error };

struct Shot {
    QString name;
    EntryState entry;
    // Keys pressed (with Control) after loading, e.g. "3" or "N".
    QList<Qt::Key> keys;
    bool settings = false;
    SignIn signIn = SignIn::email;
};

QObject* findNamed(QObject* root, const QString& name)
{
    if (root->objectName() == name)
        return root;
    for (QObject* c : root->children())
        if (QObject* hit = findNamed(c, name))
            return hit;
    if (auto* item = qobject_cast<QQuickItem*>(root))
        for (QQuickItem* c : item->childItems())
            if (QObject* hit = findNamed(c, name))
                return hit;
    return nullptr;
}

bool render(const Shot& shot, const QString& language, QSize size, const QDir& out)
{
    AppSession session(std::make_unique<ScriptedBackend>(shot.entry, language));
    QQmlApplicationEngine engine;
    if (!session.load(engine))
        return false;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    window->resize(size);
    window->requestActivate();
    QTest::qWaitForWindowExposed(window);
    QTest::qWait(400);
    for (Qt::Key key : shot.keys) {
        QTest::keyClick(window, key, Qt::ControlModifier);
        QTest::qWait(500);
    }
    if (shot.settings) {
        if (QObject* pages = findNamed(window->contentItem(), QStringLiteral("talloApp")))
            QMetaObject::invokeMethod(pages, "openSettingsPage");
        QTest::qWait(700);
    }
    if (shot.signIn != SignIn::email) {
        if (QObject* login = findNamed(window->contentItem(), QStringLiteral("loginModel"))) {
            login->setProperty("email", QStringLiteral("anna@example.com"));
            QMetaObject::invokeMethod(login, "requestCode");
            QTest::qWait(500);
            if (shot.signIn == SignIn::error) {
                login->setProperty("code", QStringLiteral("12345"));
                QMetaObject::invokeMethod(login, "verify");
                QTest::qWait(200);
            }
        }
    }
    QTest::qWait(300);
    const QImage image = window->grabWindow();
    const QString file = out.filePath(QStringLiteral("%1-%2-%3x%4.png")
                                          .arg(shot.name, language)
                                          .arg(size.width())
                                          .arg(size.height()));
    const bool ok = image.save(file);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: dravik-screenshots OUT_DIR\n");
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("."));

    // A fixed clock: Wednesday 18 March 2026, 14:30 local time.
    FakeClock clock;
    clock.setNow(QDateTime(QDate(2026, 3, 18), QTime(14, 30)));
    setClock(&clock);
    QTemporaryDir documents;
    StandardFolders::setDocumentsOverride(documents.path());
    setSignInService(std::make_shared<RefusingSignIn>());

    const QList<Shot> shots = {
        {QStringLiteral("splash"), EntryState::loading, {}},
        {QStringLiteral("signin"), EntryState::login, {}},
        {QStringLiteral("signin-code"), EntryState::login, {}, false, SignIn::code},
        {QStringLiteral("signin-error"), EntryState::login, {}, false, SignIn::error},
        {QStringLiteral("feed"), EntryState::home, {}},
        {QStringLiteral("calendar"), EntryState::home, {Qt::Key_2}},
        {QStringLiteral("plans"), EntryState::home, {Qt::Key_3}},
        {QStringLiteral("stats"), EntryState::home, {Qt::Key_4}},
        {QStringLiteral("quickadd"), EntryState::home, {Qt::Key_N}},
        {QStringLiteral("settings"), EntryState::home, {}, true},
    };
    bool ok = true;
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ru")})
        for (QSize size : {QSize(600, 900), QSize(1280, 860)})
            for (const Shot& shot : shots)
                ok = render(shot, language, size, out) && ok;
    setSignInService(nullptr);
    setClock(nullptr);
    StandardFolders::setDocumentsOverride({});
    return ok ? 0 : 1;
}
