/*
 * Turns the bytes of a response body into text, or into UTF-8 bytes, by the charset charsetOf()
 * finds in the Content-Type. Both public functions ask it, so they pick the same charset for the
 * same header. Bodies that are not UTF-8 go through decodeResponseBody() and are encoded again,
 * while an invalid body yields nullopt rather than replacement characters.
 */
#include "core/sync/response_text.h"

#include <QList>
#include <QStringDecoder>

#include <array>
#include <string_view>

namespace dravik {

namespace {

enum class Charset { utf8, latin1, ascii };

// The names in these tables are lower case because contains() compares exactly and charsetOf()
// lowers the value first.
constexpr std::array<std::string_view, 7> utf8Names = {"utf-8", "utf8", "csutf8",
    "unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "x-unicode20utf8"};
constexpr std::array<std::string_view, 11> latin1Names
    = {"iso-8859-1", "iso_8859-1:1987", "iso_8859-1", "iso-ir-100", "latin1", "l1", "ibm819",
        "cp819", "csisolatin1", "iso8859-1", "iso88591"};
constexpr std::array<std::string_view, 11> asciiNames
    = {"us-ascii", "ascii", "iso-ir-6", "ansi_x3.4-1968", "ansi_x3.4-1986", "iso_646.irv:1991",
        "iso646-us", "us", "ibm367", "cp367", "csascii"};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& names, const QByteArray& n)
{
    const std::string_view v(n.constData(), std::size_t(n.size()));
    for (std::string_view name : names)
        if (name == v)
            return true;
    return false;
}

// The first charset parameter decides and later ones are not looked at. For example,
// application/json; Charset="UTF-8" loses its quotes, becomes utf-8 and is found in utf8Names.
Charset charsetOf(const QByteArray& contentType)
{
    if (contentType.isEmpty())
        return Charset::latin1;
    const QList<QByteArray> parts = contentType.split(';');
    const QByteArray mime = parts.first().trimmed().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray param = parts[i].trimmed();
        const qsizetype eq = param.indexOf('=');
        if (eq < 0 || param.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray value = param.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        value = value.toLower();
        if (contains(utf8Names, value))
            return Charset::utf8;
        if (contains(asciiNames, value))
            return Charset::ascii;
        // An unknown or empty charset ends here, even for application/json; the UTF-8 default
        // below is only for a header without the parameter.
        return Charset::latin1;
    }
    return mime == "application/json" ? Charset::utf8 : Charset::latin1;
}

} // namespace

std::optional<QByteArray> responseBodyAsUtf8(const QByteArray& body, const QByteArray& contentType)
{
    if (charsetOf(contentType) == Charset::utf8) {
        if (!body.isValidUtf8())
            return std::nullopt;
        return body;
    }
    const std::optional<QString> text = decodeResponseBody(body, contentType);
    if (!text)
        return std::nullopt;
    return text->toUtf8();
}

std::optional<QString> decodeResponseBody(const QByteArray& body, const QByteArray& contentType)
{
    switch (charsetOf(contentType)) {
    case Charset::utf8: {
        // With Stateless, a character cut off at the end of the body counts as an error instead of
        // being held for a next call.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(body);
        if (decoder.hasError())
            return std::nullopt;
        return text;
    }
    case Charset::ascii:
        // fromLatin1 accepts every byte, so bytes above 0x7F have to be refused before it.
        for (char c : body)
            if (static_cast<unsigned char>(c) > 0x7F)
                return std::nullopt;
        return QString::fromLatin1(body);
    case Charset::latin1:
        return QString::fromLatin1(body);
    }
    return std::nullopt;
}

} // namespace dravik
