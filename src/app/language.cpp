/*
 * Swaps Qt's own message catalogues when the language code changes, and owns the installed
 * translators until the next change or destruction.
 */
#include "app/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace dravik {

ToolkitTranslations::ToolkitTranslations() = default;

ToolkitTranslations::~ToolkitTranslations()
{
    removeAll();
}

void ToolkitTranslations::removeAll()
{
    // Each translator leaves the application before clear() destroys it.
    for (auto& t : installed_)
        QCoreApplication::removeTranslator(t.get());
    installed_.clear();
}

void ToolkitTranslations::apply(const QString& code)
{
    if (code == current_)
        return;
    removeAll();
    current_ = code;
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* catalogue : {"qtbase", "qtdeclarative"}) {
        auto t = std::make_unique<QTranslator>();
        // A catalogue that fails to load or install is destroyed at the end of its iteration; the
        // code still counts as current and is not retried.
        if (t->load(QLocale(code), QString::fromLatin1(catalogue), QStringLiteral("_"), dir)
            && QCoreApplication::installTranslator(t.get()))
            installed_.push_back(std::move(t));
    }
}

} // namespace dravik
