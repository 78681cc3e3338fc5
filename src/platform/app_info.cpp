#include "platform/app_info.h"

#include <QCoreApplication>
#include <QVersionNumber>

#include <stdexcept>

namespace dravik {

QString AppInfo::shortVersion(const QString& text)
{
    // Build metadata follows a "+" and is no part of the name people see.
    const QString name = text.section(QLatin1Char('+'), 0, 0).trimmed();
    qsizetype suffix = 0;
    const QVersionNumber number = QVersionNumber::fromString(name, &suffix);
    if (number.isNull() || suffix == 0)
        return {};
    return name;
}

QString AppInfo::versionName()
{
    const QString name = shortVersion(QCoreApplication::applicationVersion());
    if (name.isEmpty())
        throw std::runtime_error("the application has no readable version");
    return name;
}

} // namespace dravik
