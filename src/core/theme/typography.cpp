#include "core/theme/typography.h"

#include <QFontDatabase>
#include <QResource>

#include <cmath>
#include <future>
#include <mutex>

namespace dravik {

namespace {

// Registered over the resource's own bytes, which stay mapped for the life of the process:
// given a file name, the font database would keep a copy of every face and FreeType another
// of each face in use, a megabyte or two of heap for fonts already in memory.
bool addBundledFont(const QString& path)
{
    const QResource resource(path);
    if (!resource.isValid())
        return false;
    const QByteArray data = resource.compressionAlgorithm() == QResource::NoCompression
        ? QByteArray::fromRawData(
            reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size()))
        : resource.uncompressedData();
    return QFontDatabase::addApplicationFontFromData(data) >= 0;
}

bool addBundledFonts()
{
    static const char* const files[] = {
        ":/dravik/fonts/Manrope-Regular.ttf",
        ":/dravik/fonts/Manrope-Medium.ttf",
        ":/dravik/fonts/Manrope-SemiBold.ttf",
        ":/dravik/fonts/Manrope-Bold.ttf",
        ":/dravik/fonts/Manrope-ExtraBold.ttf",
        ":/dravik/fonts/ManropeTabular-ExtraBold.ttf",
        ":/dravik/fonts/Unbounded-SemiBold.ttf",
    };
    bool all = true;
    for (const char* f : files)
        all = addBundledFont(QString::fromLatin1(f)) && all;
    return all;
}

// Once per process: the window and any later session share them.
std::shared_future<bool>& bundledFonts()
{
    static std::shared_future<bool> loading;
    return loading;
}

std::once_flag fontsBegun;

} // namespace

void startLoadingBundledFonts()
{
    std::call_once(fontsBegun,
        [] { bundledFonts() = std::async(std::launch::async, addBundledFonts).share(); });
}

bool loadBundledFonts()
{
    std::call_once(fontsBegun, [] {
        std::promise<bool> done;
        done.set_value(addBundledFonts());
        bundledFonts() = done.get_future().share();
    });
    return bundledFonts().get();
}

QFont AppType::display(qreal size)
{
    QFont f(QString::fromLatin1(kDisplayFamily));
    f.setPixelSize(qMax(1, qRound(size)));
    f.setWeight(QFont::DemiBold);
    return f;
}

QFont AppType::amount(qreal size)
{
    QFont f(QString::fromLatin1(kAmountFamily));
    f.setPixelSize(qMax(1, qRound(size)));
    f.setWeight(QFont::ExtraBold);
    return f;
}

QFont AppType::text(qreal size, int weight)
{
    QFont f(QString::fromLatin1(kTextFamily));
    f.setPixelSize(qMax(1, qRound(size)));
    f.setWeight(QFont::Weight(weight));
    return f;
}

int AppType::layoutPixelSize(qreal size)
{
    if (!std::isfinite(size) || size <= 0)
        return 1;
    const qreal whole = std::round(size);
    // A size a hair off a whole number, such as 13.9999999, counts as whole and gives 14, not 56;
    // 13.5 goes on to the last line and gives 54.
    if (std::abs(size - whole) < 1e-6)
        return qMax(1, int(whole));
    return qMax(1, qRound(size * 4));
}

QFont AppType::atLayoutSize(const QFont& font, qreal size)
{
    QFont f(font);
    f.setPixelSize(layoutPixelSize(size));
    return f;
}

} // namespace dravik
