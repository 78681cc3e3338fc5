#pragma once

#include <QString>

#include <memory>
#include <vector>

class QTranslator;

namespace dravik {

// Qt's own texts (dialogs, pickers, text-field menus) in the interface language.
class ToolkitTranslations {
public:
    ToolkitTranslations();
    ~ToolkitTranslations();
    // Installs Qt's translations for `code` in place of the previous ones.
    void apply(const QString& code);
    QString current() const { return current_; }

private:
    void removeAll();
    QString current_;
    std::vector<std::unique_ptr<QTranslator>> installed_;
};

} // namespace dravik
