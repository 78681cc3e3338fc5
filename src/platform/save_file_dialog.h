#pragma once

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class QObject;

namespace dravik {

// The platform's save-file dialog: asks the person where to save, suggesting `suggestedName`,
// over the window of `context` (a visual item of the caller). The chosen local path, or
// nothing when the person cancels. No file-type filter is given; a file already there is
// replaced only once the person said so.
class SaveFileDialog {
public:
    virtual ~SaveFileDialog() = default;

    virtual QCoro::Task<std::optional<QString>> askSavePath(QString suggestedName, QObject* context)
        = 0;
};

} // namespace dravik
