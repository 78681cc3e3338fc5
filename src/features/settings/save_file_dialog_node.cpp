/*
 * Asks where to save a file and returns the chosen local path, or nothing when the person cancels
 * or no dialog can be shown. One way calls the desktop portal over D-Bus, the other builds a Qt
 * Quick dialog from QML text held here; the portal way falls back on the other when its call
 * fails. Both wait in a coroutine on a DialogWaiter, which turns a dialog's end into one finished
 * signal. That wait has to start before the dialog is opened or the portal is called, or an early
 * answer would be lost. Items and dialogs are held in QPointers, since a window can close during a
 * wait.
 */
#include "features/settings/save_file_dialog_node.h"

#include "core/providers/language_nodes.h"
#include "core/providers/service_nodes.h"
#include "core/providers/session.h"
#include "core/state/state_scope.h"
#include "l10n/app_localizations.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QUuid>

#include <qcoro/qcorosignal.h>

namespace dravik {

// The way of asking is picked when the provider's value is built, not at each save; a portal that
// fails later is handled inside its own askSavePath.
const Provider<std::shared_ptr<SaveFileDialog>> saveFileDialogProvider(
    "saveFileDialogProvider", [](Ref& ref) -> std::shared_ptr<SaveFileDialog> {
        const QString documents = ref.read(documentsFolderProvider);
        if (PortalSaveFileDialog::answers())
            return std::make_shared<PortalSaveFileDialog>(documents);
        return std::make_shared<QuickSaveFileDialog>(documents);
    });

namespace {

// The texts of the window `context` is shown in: the language of its engine's session.
AppLocalizations textsOf(const QObject* context)
{
    // Without a context or a session the code stays empty, and the last line picks the texts for
    // that case.
    Session* session = context ? Session::of(qmlEngine(context)) : nullptr;
    const QString code = session ? readOr(session->container(), QString(),
                             [](ProviderContainer& c) { return c.read(languageProvider); })
                                 : QString();
    return appLocalizationsOrEnglish(code);
}

// Accepting and rejecting both end in the one signal done(bool), so the C++ side has a single
// signal to wait for.
const char* const kDialog = R"(
import QtQuick
import QtQuick.Dialogs

FileDialog {
    signal done(bool chosen)
    fileMode: FileDialog.SaveFile
    onAccepted: done(true)
    onRejected: done(false)
}
)";

// The question before a file is replaced, in the app's look.
const char* const kReplaceQuestion = R"(
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Dravik.Theme
import Dravik.Theme as Theme

Popup {
    id: question
    objectName: "replaceQuestion"
    property string message
    property string replaceText
    property string cancelText
    property bool replace: false
    signal done(bool replace)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    width: Math.min(440, (parent ? parent.width : 440) - 48)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    padding: 20
    onClosed: done(replace)
    background: Rectangle {
        radius: 24
        color: Theme.Palette.surfaceLow
        border.width: 1
        border.color: Theme.Palette.border
    }
    component Choice: Button {
        id: choice
        property color tint: Theme.Palette.textDim
        property bool filled: false
        implicitHeight: 44
        leftPadding: 18
        rightPadding: 18
        Accessible.name: text
        Accessible.onPressAction: clicked()
        contentItem: Text {
            text: choice.text
            font: AppType.text(14, 700)
            color: choice.filled ? Theme.Palette.bg : choice.tint
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 16
            color: choice.filled ? choice.tint
                 : Theme.Palette.tint(choice.tint, choice.pressed ? 0.14 : (choice.hovered ? 0.08 : 0))
            border.width: choice.filled ? 0 : 1
            border.color: Theme.Palette.border
        }
    }
    contentItem: ColumnLayout {
        spacing: 18
        Text {
            Layout.fillWidth: true
            text: question.message
            wrapMode: Text.Wrap
            font: AppType.text(15, 600)
            color: Theme.Palette.text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 10
            Choice {
                objectName: "keepFile"
                text: question.cancelText
                focus: true
                onClicked: question.close()
            }
            Choice {
                objectName: "replaceFile"
                text: question.replaceText
                tint: Theme.Palette.rose
                filled: true
                onClicked: {
                    question.replace = true
                    question.close()
                }
            }
        }
    }
}
)";

// Hears a dialog's end, or its going, once.
class DialogWaiter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

public slots:
    void onDone(bool chosen) { emit finished(chosen); }
    // A dialog destroyed with its window counts as "no"; without this the coroutine waiting on
    // finished would never resume.
    void onGone() { emit finished(false); }
    // The portal's Response: 0 when the person chose a file.
    void onResponse(uint response, const QVariantMap& results)
    {
        const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
        // Set before finished is emitted, because the resumed coroutine reads it. A response of 0
        // without any uri leaves an empty URL, which the caller's isLocalFile test turns into no
        // path.
        chosenFile = response == 0 && !uris.isEmpty() ? QUrl(uris.first()) : QUrl();
        emit finished(response == 0);
    }

signals:
    void finished(bool chosen);

public:
    QUrl chosenFile;
};

// Makes `source` in the engine of `item` over its window; null when it cannot be made.
QObject* makeOver(QQuickItem* item, const char* source, const char* url)
{
    // Both are needed: the engine to build the QML, and the window because callers use
    // item->window() without testing it again.
    QQmlEngine* engine = qmlEngine(item);
    if (!engine || !item->window())
        return nullptr;
    QQmlComponent component(engine);
    // The source comes from memory; the URL only gives it a name and a base for relative
    // addresses.
    component.setData(source, QUrl(QString::fromLatin1(url)));
    QObject* made = component.create();
    if (!made) {
        qWarning("%s", qPrintable(component.errorString()));
        return nullptr;
    }
    // create() leaves the object to the caller. As a child of the item it goes when the item goes,
    // and its destroyed signal then ends the wait through onGone.
    made->setParent(item);
    return made;
}

// Asks once; the chosen local path, or nothing.
QCoro::Task<std::optional<QString>> askOnce(QPointer<QQuickItem> item, QString folder, QString name)
{
    // The dialog belongs to the item and can vanish during the wait below, hence the QPointer.
    QPointer<QObject> dialog = makeOver(item, kDialog, "qrc:/dravik/save_file_dialog.qml");
    if (!dialog)
        co_return std::nullopt;
    const AppLocalizations texts = textsOf(item);
    dialog->setProperty("parentWindow", QVariant::fromValue<QWindow*>(item->window()));
    dialog->setProperty("title", texts.exportCsv());
    dialog->setProperty("acceptLabel", texts.save());
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder));
    dialog->setProperty("selectedFile", QUrl::fromLocalFile(QDir(folder).filePath(name)));

    DialogWaiter waiter;
    // Connected by signature, because done is declared in QML and has no C++ member to point to.
    QObject::connect(dialog, SIGNAL(done(bool)), &waiter, SLOT(onDone(bool)));
    QObject::connect(dialog, SIGNAL(destroyed()), &waiter, SLOT(onGone()));
    // The task starts listening here, ahead of open(), so an answer that comes while open() runs
    // is still heard.
    QCoro::Task<bool> answer = qCoro(&waiter, &DialogWaiter::finished);
    QMetaObject::invokeMethod(dialog, "open");
    // A dialog that could not show (Qt's own one needs QML modules that may be missing)
    // would never answer: it counts as cancelled, so the export does not wait forever.
    if (!dialog->property("visible").toBool()) {
        dialog->deleteLater();
        co_return std::nullopt;
    }
    const bool chosen = co_await std::move(answer);
    // Null here means the dialog went away with its item during the wait.
    if (!dialog)
        co_return std::nullopt;
    // selectedFile was filled in before opening, so a path here does not prove a choice; only
    // `chosen` does.
    const QUrl file = dialog->property("selectedFile").toUrl();
    dialog->deleteLater();
    if (!chosen || !file.isLocalFile())
        co_return std::nullopt;
    co_return file.toLocalFile();
}

// Whether the person lets the export replace `path`.
QCoro::Task<bool> mayReplace(QPointer<QQuickItem> item, QString path)
{
    QPointer<QObject> question
        = makeOver(item, kReplaceQuestion, "qrc:/dravik/replace_question.qml");
    if (!question)
        co_return false;
    const AppLocalizations texts = textsOf(item);
    // For a Popup this is the item it is shown in, not its owner: with the window's content item
    // it is centred over the whole window.
    question->setProperty("parent", QVariant::fromValue(item->window()->contentItem()));
    question->setProperty("message", texts.replaceQuestion(QFileInfo(path).fileName()));
    question->setProperty("replaceText", texts.replace());
    question->setProperty("cancelText", texts.cancel());
    DialogWaiter waiter;
    QObject::connect(question, SIGNAL(done(bool)), &waiter, SLOT(onDone(bool)));
    QObject::connect(question, SIGNAL(destroyed()), &waiter, SLOT(onGone()));
    QCoro::Task<bool> answer = qCoro(&waiter, &DialogWaiter::finished);
    QMetaObject::invokeMethod(question, "open");
    // done is emitted from onClosed alone. Escape and the cancel button close with `replace` still
    // false; only the replace button sets it first.
    const bool replace = co_await std::move(answer);
    if (question)
        question->deleteLater();
    co_return replace;
}

// A folder that is missing or is really a file gives the home folder too, so the dialog starts in
// a place that exists.
QString homeIfEmpty(const QString& folder)
{
    return folder.isEmpty() || !QFileInfo(folder).isDir() ? QDir::homePath() : folder;
}

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kChooser = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

} // namespace

QuickSaveFileDialog::QuickSaveFileDialog(QString startFolder)
    : startFolder_(std::move(startFolder))
{
}

QCoro::Task<std::optional<QString>> QuickSaveFileDialog::askSavePath(
    QString suggestedName, QObject* context)
{
    QPointer<QQuickItem> item = qobject_cast<QQuickItem*>(context);
    if (!item)
        co_return std::nullopt;
    // Folder and name are kept in variables because a refused replacement changes where the next
    // round starts.
    QString folder = homeIfEmpty(startFolder_);
    QString name = suggestedName;
    // Qt's own dialog replaces a file without a word: ask, and on "no" bring it back.
    for (;;) {
        // Named first, then awaited (GCC 12 and temporaries in co_await).
        QCoro::Task<std::optional<QString>> asking = askOnce(item, folder, name);
        std::optional<QString> path = co_await std::move(asking);
        // A cancelled dialog and a path where no file exists yet both end here without a question.
        if (!path || !item || !QFileInfo::exists(*path))
            co_return path;
        QCoro::Task<bool> question = mayReplace(item, *path);
        const bool replace = co_await std::move(question);
        if (replace)
            co_return path;
        if (!item)
            co_return std::nullopt;
        folder = QFileInfo(*path).absolutePath();
        name = QFileInfo(*path).fileName();
    }
}

PortalSaveFileDialog::PortalSaveFileDialog(QString startFolder)
    : startFolder_(std::move(startFolder))
{
}

bool PortalSaveFileDialog::answers()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus there is no interface to ask, and the answer is no.
    QDBusConnectionInterface* names = bus.isConnected() ? bus.interface() : nullptr;
    if (!names)
        return false;
    if (names->isServiceRegistered(kPortalService))
        return true;
    // D-Bus can start a service on demand. A portal that is not running yet but is listed as
    // activatable counts as present, since the first call will launch it.
    const QDBusReply<QStringList> activatable = names->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(kPortalService);
}

QCoro::Task<std::optional<QString>> PortalSaveFileDialog::askSavePath(
    QString suggestedName, QObject* context)
{
    // A null item does not stop the portal, unlike the Qt dialog: it only leaves the parent handle
    // empty.
    QPointer<QQuickItem> item = qobject_cast<QQuickItem*>(context);
    QDBusConnection bus = QDBusConnection::sessionBus();
    const AppLocalizations texts = textsOf(item);
    const QString folder = homeIfEmpty(startFolder_);

    // The answer comes as a signal on a request object whose path the token fixes: listen
    // before asking, so it cannot come first.
    const QString token
        = QStringLiteral("dravik") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    // The request path holds the caller's bus name without its colon and with dots as underscores:
    // ":1.42" becomes "1_42", giving /org/freedesktop/portal/desktop/request/1_42/ and then the
    // token. The token's random part keeps two saves from sharing a path.
    QString sender = bus.baseService();
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString requestPath
        = kPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    DialogWaiter waiter;
    bus.connect(kPortalService, requestPath, kRequest, QStringLiteral("Response"), &waiter,
        SLOT(onResponse(uint, QVariantMap)));
    // Waiting starts before the call goes out, so a Response that arrives together with the call's
    // reply is kept in this task.
    QCoro::Task<bool> answer = qCoro(&waiter, &DialogWaiter::finished);

    QVariantMap options;
    // Must be the token that ends requestPath, or the Response would come on a path with no
    // listener.
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("modal"), true);
    options.insert(QStringLiteral("accept_label"), texts.save());
    options.insert(QStringLiteral("current_name"), suggestedName);
    // A byte string ending in NUL, as the portal takes paths.
    options.insert(QStringLiteral("current_folder"), QFile::encodeName(folder).append('\0'));
    QString parent;
    // The portal takes an X11 window as "x11:" and its id in hexadecimal, so 62914563 becomes
    // x11:3c00003. On other platforms the string stays empty and the dialog has no parent window.
    if (item && item->window() && QGuiApplication::platformName() == QLatin1String("xcb"))
        parent = QStringLiteral("x11:") + QString::number(item->window()->winId(), 16);
    QDBusMessage call = QDBusMessage::createMethodCall(
        kPortalService, kPortalPath, kChooser, QStringLiteral("SaveFile"));
    call << parent << texts.exportCsv() << options;
    // This reply only says that the request was accepted and names its handle; the person's choice
    // comes later as the Response signal.
    QDBusPendingCallWatcher watcher(bus.asyncCall(call));
    auto replied = qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    co_await std::move(replied);
    const QDBusPendingReply<QDBusObjectPath> handle = watcher;
    // After an error no Response will follow, so awaiting `answer` would hang; the listener is
    // removed and the other dialog takes over.
    if (handle.isError()) {
        bus.disconnect(kPortalService, requestPath, kRequest, QStringLiteral("Response"), &waiter,
            SLOT(onResponse(uint, QVariantMap)));
        // No portal after all: Qt's dialog asks.
        QuickSaveFileDialog fallback(startFolder_);
        QCoro::Task<std::optional<QString>> asking
            = fallback.askSavePath(suggestedName, item.data());
        // Awaited here, not handed on, because the task reads startFolder_ from `fallback`, which
        // lives in this coroutine's frame.
        co_return co_await std::move(asking);
    }
    // Waits as long as the person takes. If the Response has already come, the task is finished
    // and gives its value at once.
    const bool chosen = co_await std::move(answer);
    bus.disconnect(kPortalService, requestPath, kRequest, QStringLiteral("Response"), &waiter,
        SLOT(onResponse(uint, QVariantMap)));
    // A location that is not a local file is treated like a cancel, since the caller gets a plain
    // path.
    if (!chosen || !waiter.chosenFile.isLocalFile())
        co_return std::nullopt;
    co_return waiter.chosenFile.toLocalFile();
}

} // namespace dravik

#include "save_file_dialog_node.moc"
