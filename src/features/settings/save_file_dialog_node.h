#pragma once

#include "core/state/state.h"
#include "platform/save_file_dialog.h"

#include <memory>

namespace dravik {

// The save-file dialog of the run: Qt Quick Dialogs' file dialog (the platform's own where it
// has one). Tests override it.
extern const Provider<std::shared_ptr<SaveFileDialog>> saveFileDialogProvider;

// Qt Quick Dialogs' FileDialog in save mode, made in the engine of the caller's item and shown
// over its window, suggesting the name in the dialog's own folder.
class QuickSaveFileDialog final : public SaveFileDialog {
public:
    QCoro::Task<std::optional<QString>> askSavePath(
        QString suggestedName, QObject* context) override;
};

} // namespace dravik
