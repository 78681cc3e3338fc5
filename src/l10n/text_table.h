#pragma once

#include <QString>
#include <QVariantHash>

namespace dravik {

// Every text of the window by name, in the language `code` ("ru" gives Russian, anything
// else English).
QVariantHash textTable(const QString& code);

} // namespace dravik
