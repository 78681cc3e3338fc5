#include "features/settings/save_file_dialog_node.h"

#include <QDir>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

#include <qcoro/qcorosignal.h>

namespace dravik {

const Provider<std::shared_ptr<SaveFileDialog>> saveFileDialogProvider(
    "saveFileDialogProvider",
    [](Ref&) -> std::shared_ptr<SaveFileDialog> { return std::make_shared<QuickSaveFileDialog>(); });

namespace {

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

// Hears the dialog's end, or its going, once.
class DialogWaiter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

public slots:
    void onDone(bool chosen) { emit finished(chosen); }
    void onGone() { emit finished(false); }

signals:
    void finished(bool chosen);
};

} // namespace

QCoro::Task<std::optional<QString>> QuickSaveFileDialog::askSavePath(
    QString suggestedName, QObject* context)
{
    auto* item = qobject_cast<QQuickItem*>(context);
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (!item || !engine || !item->window())
        co_return std::nullopt;
    QQmlComponent component(engine);
    component.setData(kDialog, QUrl(QStringLiteral("qrc:/dravik/save_file_dialog.qml")));
    QPointer<QObject> dialog = component.create();
    if (!dialog)
        co_return std::nullopt;
    // The dialog goes with the item it was opened from.
    dialog->setParent(item);
    dialog->setProperty("parentWindow", QVariant::fromValue<QWindow*>(item->window()));
    // The suggested name in the folder the dialog starts in by itself.
    QString folder = QUrl(dialog->property("currentFolder").toUrl()).toLocalFile();
    if (folder.isEmpty())
        folder = QDir::homePath();
    dialog->setProperty(
        "selectedFile", QUrl::fromLocalFile(QDir(folder).filePath(suggestedName)));

    DialogWaiter waiter;
    QObject::connect(dialog, SIGNAL(done(bool)), &waiter, SLOT(onDone(bool)));
    QObject::connect(dialog, SIGNAL(destroyed()), &waiter, SLOT(onGone()));
    QCoro::Task<bool> answer = qCoro(&waiter, &DialogWaiter::finished);
    QMetaObject::invokeMethod(dialog, "open");
    // A dialog that could not show (Qt's own one needs QML modules that may be missing)
    // would never answer: it counts as cancelled, so the export does not wait forever.
    if (!dialog->property("visible").toBool()) {
        dialog->deleteLater();
        co_return std::nullopt;
    }
    const bool chosen = co_await std::move(answer);
    if (!dialog)
        co_return std::nullopt;
    const QUrl file = dialog->property("selectedFile").toUrl();
    dialog->deleteLater();
    if (!chosen || !file.isLocalFile())
        co_return std::nullopt;
    co_return file.toLocalFile();
}

} // namespace dravik

#include "save_file_dialog_node.moc"
