#pragma once

#include "platform/update_framework.h"

#include <QByteArray>
#include <QString>
#include <QVersionNumber>

#include <optional>

namespace dravik::appcast {

// The namespace of the feed's version attributes, as the macOS framework reads them too.
inline const QString sparkleNamespace
    = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

// The newest item of an RSS 2.0 appcast: the item with the highest version, each item's
// version being its `sparkle:shortVersionString`, else its `sparkle:version` (attributes of
// its <enclosure>, or elements of the item). Items without a readable version are skipped.
// Nothing when the XML is not well formed or no item has a readable version.
std::optional<UpdateItem> newestItem(const QByteArray& xml);

// A version text as a number, or a null number when it is not one ("0.10.0", "1.2").
QVersionNumber versionOf(const QString& text);

// Whether `offered` is newer than `installed`, compared numerically (0.10.0 after 0.9.0);
// false when either cannot be read.
bool isNewer(const QString& offered, const QString& installed);

// Whether the feed may be read from `url`: HTTPS, or plain HTTP to this machine (tests and
// a local server).
bool isAllowedFeedUrl(const QUrl& url);

} // namespace dravik::appcast
