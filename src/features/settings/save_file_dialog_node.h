#pragma once

#include "core/state/state.h"
#include "platform/save_file_dialog.h"

#include <memory>

namespace dravik {

// The save-file dialog of the run: the desktop's own through the file chooser portal where
// one answers on the session bus, else Qt Quick Dialogs' file dialog in save mode. Both start
// in the documents folder. Tests override it.
extern const Provider<std::shared_ptr<SaveFileDialog>> saveFileDialogProvider;

// Qt Quick Dialogs' FileDialog in save mode, made in the engine of the caller's item and shown
// over its window: "Save" on its button, the suggested name in `startFolder` (the home folder
// when that is empty), and a question before an existing file is replaced; answering no
// brings the dialog back.
class QuickSaveFileDialog final : public SaveFileDialog {
public:
    explicit QuickSaveFileDialog(QString startFolder = {});

    QCoro::Task<std::optional<QString>> askSavePath(
        QString suggestedName, QObject* context) override;

private:
    QString startFolder_;
};

// The portal's FileChooser.SaveFile (org.freedesktop.portal.Desktop): the desktop's dialog,
// which asks before replacing a file itself. `answers()` tells whether a portal is there;
// when the call fails, the Qt dialog asks instead.
class PortalSaveFileDialog final : public SaveFileDialog {
public:
    explicit PortalSaveFileDialog(QString startFolder = {});

    static bool answers();
    QCoro::Task<std::optional<QString>> askSavePath(
        QString suggestedName, QObject* context) override;

private:
    QString startFolder_;
};

} // namespace dravik
