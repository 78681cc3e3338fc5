// The event stream's line splitter, fed in two reads split anywhere (even inside a UTF-8
// sequence), against the plain definition: the decoded text cut at LF, CR and CR LF.
#include "core/sync/event_lines.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstdlib>

using namespace dravik;

namespace {

int reference(const QString& text)
{
    int count = 0;
    QString line;
    bool afterCr = false;
    bool open = false;
    for (QChar c : text) {
        if (afterCr && c == u'\n') {
            afterCr = false;
            continue;
        }
        afterCr = false;
        if (c == u'\n' || c == u'\r') {
            count += line.startsWith(QLatin1String("data:")) ? 1 : 0;
            line.clear();
            open = false;
            afterCr = c == u'\r';
        } else {
            line += c;
            open = true;
        }
    }
    if (open && line.startsWith(QLatin1String("data:")))
        ++count;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t cut = data[0] % size;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const QByteArray first = bytes.left(qsizetype(cut));
    const QByteArray second = bytes.mid(qsizetype(cut));

    QStringDecoder decoder(QStringDecoder::Utf8);
    EventLineScanner scanner;
    const QString head = decoder.decode(first);
    int lines = scanner.feed(head);
    const QString tail = decoder.decode(second);
    lines += scanner.feed(tail);
    if (scanner.held() > EventLineScanner::kDecidingLength)
        std::abort();
    lines += scanner.finish();
    if (decoder.hasError())
        return 0; // the stream drops such a connection
    QStringDecoder whole(QStringDecoder::Utf8);
    const QString text = whole.decode(bytes);
    if (lines != reference(text))
        std::abort();
    return 0;
}
