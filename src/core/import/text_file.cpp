/*
 * Brings the raw bytes of a text file to clean UTF-16 text in two steps: detectEncoding names an
 * encoding, and decode converts with that name or another one ICU knows. Detection goes from firm
 * evidence to guesswork: byte order mark, NUL check, UTF-8 validity, then ICU's statistics. Both
 * throw FileError on input they refuse, and neither keeps state between calls.
 */
#include "core/import/text_file.h"

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace dravik::import {

QStringList encodings()
{
    return {QStringLiteral("UTF-8"), QStringLiteral("windows-1251"), QStringLiteral("KOI8-R"),
        QStringLiteral("IBM866"), QStringLiteral("ISO-8859-5"), QStringLiteral("windows-1252"),
        QStringLiteral("ISO-8859-1"), QStringLiteral("UTF-16LE"), QStringLiteral("UTF-16BE")};
}

namespace {

bool startsWith(const QByteArray& b, const char* prefix, int n)
{
    return b.size() >= n && std::memcmp(b.constData(), prefix, std::size_t(n)) == 0;
}

// Plain ASCII and empty input pass as UTF-8. Text in a single-byte encoding usually fails early:
// the Windows-1251 bytes CF F0 start like a two-byte sequence, but F0 is no continuation byte.
bool validUtf8(const QByteArray& b)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData());
    const qsizetype n = b.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        // C0 and C1 could only begin overlong forms and F5 upwards would pass U+10FFFF, so these
        // lead bytes are refused.
        const int extra = c < 0x80    ? 0
            : (c >= 0xC2 && c < 0xE0) ? 1
            : (c & 0xF0) == 0xE0      ? 2
            : (c >= 0xF0 && c < 0xF5) ? 3
                                      : -1;
        // Refuses a sequence that the end of the input cuts short; with extra at 0 the second test
        // cannot be true.
        if (extra < 0 || i + extra >= n + (extra == 0))
            return false;
        for (int k = 1; k <= extra; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

} // namespace

QString detectEncoding(const QByteArray& bytes)
{
    if (startsWith(bytes, "\xEF\xBB\xBF", 3))
        return QStringLiteral("UTF-8");
    if (startsWith(bytes, "\xFF\xFE", 2))
        return QStringLiteral("UTF-16LE");
    if (startsWith(bytes, "\xFE\xFF", 2))
        return QStringLiteral("UTF-16BE");
    // Must follow the byte order marks: UTF-16 text holds a zero byte for each ASCII character and
    // would be refused as binary here.
    if (bytes.contains('\0'))
        throw FileError(FileProblem::notText, "the file holds NUL bytes");
    if (validUtf8(bytes))
        return QStringLiteral("UTF-8");
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, decltype(&ucsdet_close)> detector(
        ucsdet_open(&status), &ucsdet_close);
    if (U_SUCCESS(status)) {
        // A sample is enough for the guess, and keeps it quick on a large file.
        const auto sample = int(std::min<qsizetype>(bytes.size(), 256 * 1024));
        ucsdet_setText(detector.get(), bytes.constData(), sample, &status);
        int32_t found = 0;
        const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &found, &status);
        const QStringList known = encodings();
        // ICU lists its matches by falling confidence, so the first one that encodings() also
        // offers wins. The matches belong to the detector and must be read before it closes.
        for (int32_t i = 0; U_SUCCESS(status) && i < found; ++i) {
            UErrorCode s = U_ZERO_ERROR;
            const QString name = QString::fromLatin1(ucsdet_getName(matches[i], &s));
            for (const QString& k : known)
                if (U_SUCCESS(s) && k.compare(name, Qt::CaseInsensitive) == 0)
                    return k;
        }
    }
    return QStringLiteral("windows-1252");
}

QString decode(const QByteArray& input, const QString& encoding)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> conv(
        ucnv_open(encoding.toLatin1().constData(), &status), &ucnv_close);
    if (U_FAILURE(status))
        throw FileError(FileProblem::notText, "unknown encoding");
    QString text;
    // The encodings offered yield at most one UTF-16 unit per byte, so twice the size is ample,
    // and the 2 leaves room for the terminator even when the input is empty.
    text.resize(input.size() * 2 + 2);
    status = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(conv.get(), reinterpret_cast<UChar*>(text.data()),
        int32_t(text.size()), input.constData(), int32_t(input.size()), &status);
    if (U_FAILURE(status))
        throw FileError(FileProblem::notText, "the file cannot be read in this encoding");
    text.resize(n);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Pairs go first; replacing lone "\r" before them would turn each "\r\n" into two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    qsizetype start = 0;
    // Counted in UTF-16 units, at most twice the bytes of a UTF-8 line of the same text.
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        // The last line may have no "\n"; start then moves past the end and the loop stops.
        if (end < 0)
            end = text.size();
        if (end - start > kMaxLineBytes)
            throw FileError(FileProblem::lineTooLong, "a line is longer than 1 MiB");
        start = end + 1;
    }
    return text;
}

} // namespace dravik::import
