/*
 * Reads an RSS update feed and picks the item to offer. newestItem walks the channel and hands its
 * items to readItem, which settles on one version text and one link; versionOf turns that text
 * into a number, and the highest number wins. The same strict versionOf serves isNewer, so a text
 * that can be offered can also be compared. isAllowedFeedUrl stands apart: it judges an address by
 * its scheme and host.
 */
#include "platform/appcast/appcast.h"

#include <QHostAddress>
#include <QXmlStreamReader>

namespace dravik::appcast {

namespace {

struct Candidate {
    QString version;
    QVersionNumber number;
    QUrl link;
};

// One <item>: the reader stands on its start element and ends on its end element.
Candidate readItem(QXmlStreamReader& xml)
{
    QString shortVersion;
    QString buildVersion;
    QString link;
    QString notes;
    while (xml.readNextStartElement()) {
        const bool sparkle = xml.namespaceUri() == sparkleNamespace;
        const auto name = xml.name();
        if (name == u"enclosure" && xml.namespaceUri().isEmpty()) {
            const QXmlStreamAttributes a = xml.attributes();
            if (a.hasAttribute(sparkleNamespace, QStringLiteral("shortVersionString")))
                shortVersion
                    = a.value(sparkleNamespace, QStringLiteral("shortVersionString")).toString();
            if (a.hasAttribute(sparkleNamespace, QStringLiteral("version")))
                buildVersion = a.value(sparkleNamespace, QStringLiteral("version")).toString();
            // Moves on to the enclosure's end tag; without it the loop would take that end for the
            // item's and stop early.
            xml.skipCurrentElement();
        } else if (sparkle && name == u"shortVersionString") {
            shortVersion = xml.readElementText();
        } else if (sparkle && name == u"version") {
            buildVersion = xml.readElementText();
        } else if (sparkle && name == u"releaseNotesLink") {
            notes = xml.readElementText();
        } else if (name == u"link" && xml.namespaceUri().isEmpty()) {
            link = xml.readElementText();
        } else {
            xml.skipCurrentElement();
        }
    }
    Candidate c;
    c.version = shortVersion.trimmed();
    c.number = versionOf(c.version);
    // A short version of "1.2 beta" gives a null number, so a build version of "45" is used
    // instead, both for the comparison and as the item's version text.
    if (c.number.isNull()) {
        c.version = buildVersion.trimmed();
        c.number = versionOf(c.version);
    }
    // The item's own link wins and the release notes stand in for a blank one; strict parsing
    // turns a malformed address into an invalid QUrl instead of repairing it.
    c.link = QUrl(link.trimmed().isEmpty() ? notes.trimmed() : link.trimmed(), QUrl::StrictMode);
    return c;
}

} // namespace

QVersionNumber versionOf(const QString& text)
{
    qsizetype suffix = 0;
    const QVersionNumber n = QVersionNumber::fromString(text, &suffix);
    // The whole text must be the number: "1.2 beta" or "1.2x" is not read as 1.2.
    if (n.isNull() || suffix != text.size())
        return {};
    return n;
}

bool isNewer(const QString& offered, const QString& installed)
{
    const QVersionNumber a = versionOf(offered);
    const QVersionNumber b = versionOf(installed);
    if (a.isNull() || b.isNull())
        return false;
    return QVersionNumber::compare(a, b) > 0;
}

std::optional<UpdateItem> newestItem(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    std::optional<Candidate> best;
    bool inChannel = false;
    if (!xml.readNextStartElement() || xml.name() != u"rss")
        return std::nullopt;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"channel" && xml.namespaceUri().isEmpty()) {
                inChannel = true;
            } else if (inChannel && xml.name() == u"item" && xml.namespaceUri().isEmpty()) {
                Candidate c = readItem(xml);
                // A strict comparison keeps the earlier item when two carry the same number.
                if (!c.number.isNull()
                    && (!best || QVersionNumber::compare(c.number, best->number) > 0))
                    best = std::move(c);
            } else {
                // Passes over an unwanted element with its whole subtree, so an item nested in it
                // is not considered.
                xml.skipCurrentElement();
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"channel") {
            inChannel = false;
        }
    }
    // A feed cut off or broken anywhere is not read at all.
    if (xml.hasError() || !best)
        return std::nullopt;
    return UpdateItem{best->version, best->link};
}

bool isAllowedFeedUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme != u"http")
        return false;
    const QString host = url.host().toLower();
    if (host == u"localhost")
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace dravik::appcast
