#pragma once

#include "core/state/state.h"

#include <QString>
#include <QStringList>

namespace dravik {

// The system's preferred languages, most preferred first ("ru-RU", "en-US"); tests override
// it.
extern const Provider<QStringList> systemLanguagesProvider;

// The interface language of the run, "en" or "ru": the choice stored in settings, or while
// there is none (or it is still being read, or cannot be read) the system's. Every text of
// the window follows it.
extern const Provider<QString> languageProvider;

} // namespace dravik
