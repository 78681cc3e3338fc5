#pragma once

#include "core/providers/session.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

class QJSEngine;
class QQmlEngine;
class QQmlApplicationEngine;

namespace dravik {

// Makes an engine ready for the Dravik module: import path, the icon images, every
// feature's destinations (Navigation) and the application's keyboard handling (focus rings,
// Enter on buttons, focus given back).
void setupEngine(QQmlEngine& engine);

// The application's run inside the host: it runs the plug-in registrant, installs the theme,
// owns (as the run's Session) the platform's services and the state container, and loads the
// window. QML reaches it as the singleton `AppSession` of its engine. Keep it alive longer
// than the engine.
class AppSession : public Session {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // A file given to the program (its command line, "Open with"), waiting for the shell to
    // offer it for import; empty once taken.
    Q_PROPERTY(QString fileToOpen READ fileToOpen NOTIFY fileToOpenChanged)

public:
    // The platform's services: the system clock, the preferences in QSettings, the keychain
    // and the user's documents folder. (No default constructor: QML would make one of its
    // own instead of asking `create`.)
    static std::unique_ptr<AppSession> onPlatform();
    // Given services and node overrides (tests, the screenshot renderer).
    explicit AppSession(SessionServices services, std::vector<Override> overrides = {});
    ~AppSession() override;

    // The session attached to `engine`; a QML error names what is missing when there is none.
    static AppSession* create(QQmlEngine* engine, QJSEngine*);

    // Attaches this session to `engine` and loads the window into it; false when it failed
    // to load.
    bool load(QQmlApplicationEngine& engine);

    QString fileToOpen() const { return fileToOpen_; }
    // A file to offer for import; a later one replaces one not yet taken.
    void openFile(const QString& path);
    // A file dropped onto the window: offered like one given at start (local files only).
    Q_INVOKABLE void openDropped(const QUrl& url);
    // The shell has taken the file.
    Q_INVOKABLE void fileTaken();

signals:
    void fileToOpenChanged();

private:
    QString fileToOpen_;
};

// The first argument of the program that names an existing file (the desktop's "Open with"
// and the command line give it so), or an empty text.
QString fileArgument(const QStringList& arguments);

} // namespace dravik
