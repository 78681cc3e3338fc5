#include "l10n/app_localizations_ru.h"

namespace dravik {

QString AppLocalizationsRu::localeName() const
{
    return QStringLiteral("ru");
}

QString AppLocalizationsRu::appTitle() const
{
    return QStringLiteral("Dravik Finance");
}

QString AppLocalizationsRu::feed() const
{
    return QStringLiteral("Лента");
}

QString AppLocalizationsRu::calendar() const
{
    return QStringLiteral("Календарь");
}

QString AppLocalizationsRu::plans() const
{
    return QStringLiteral("Планы");
}

QString AppLocalizationsRu::stats() const
{
    return QStringLiteral("Статистика");
}

QString AppLocalizationsRu::continueWithoutSigningIn() const
{
    return QStringLiteral("Продолжить без входа");
}

QString AppLocalizationsRu::languageSystem() const
{
    return QStringLiteral("Как в системе");
}

QString AppLocalizationsRu::languageRussian() const
{
    return QStringLiteral("Русский");
}

QString AppLocalizationsRu::languageEnglish() const
{
    return QStringLiteral("English");
}

QString AppLocalizationsRu::expenseButton() const
{
    return QStringLiteral("Трата");
}

QString AppLocalizationsRu::expenseShortcut() const
{
    return QStringLiteral("⌘N");
}

QString AppLocalizationsRu::paymentButton() const
{
    return QStringLiteral("Платёж");
}

QString AppLocalizationsRu::planButton() const
{
    return QStringLiteral("План");
}

QString AppLocalizationsRu::recurringHint() const
{
    return QStringLiteral("Кредит, аренда, подписка — запишется автоматически");
}

QString AppLocalizationsRu::planHint() const
{
    return QStringLiteral("Намерение купить — попадёт в виш-лист");
}

QString AppLocalizationsRu::emptyFeedTitle() const
{
    return QStringLiteral("Пока пусто");
}

QString AppLocalizationsRu::emptyFeedMessage() const
{
    return QStringLiteral("Нажмите + и запишите первую трату — это займёт 5 секунд.");
}

QString AppLocalizationsRu::today() const
{
    return QStringLiteral("Сегодня");
}

QString AppLocalizationsRu::yesterday() const
{
    return QStringLiteral("Вчера");
}

QString AppLocalizationsRu::total() const
{
    return QStringLiteral("Итого");
}

QString AppLocalizationsRu::spentIn(const QString& month) const
{
    return QStringLiteral("Потрачено за ") + month;
}

QString AppLocalizationsRu::overBudget(const QString& amount) const
{
    return QStringLiteral("перерасход ") + amount;
}

QString AppLocalizationsRu::budgetLeft(const QString& left, const QString& perDay) const
{
    return QStringLiteral("осталось ") + left + QStringLiteral(" · ") + perDay
        + QStringLiteral("/день");
}

QString AppLocalizationsRu::budgetTooltip() const
{
    return QStringLiteral("Лимит месяца — задаётся в настройках");
}

QString AppLocalizationsRu::upcoming() const
{
    return QStringLiteral("Предстоит");
}

QString AppLocalizationsRu::upcomingTooltip() const
{
    return QStringLiteral("Будущие траты, платежи и планы месяца");
}

QString AppLocalizationsRu::nothingScheduled() const
{
    return QStringLiteral("В этом месяце ничего не запланировано");
}

QString AppLocalizationsRu::wishlistWithoutDate() const
{
    return QStringLiteral("Виш-лист без даты");
}

QString AppLocalizationsRu::recurringBadge() const
{
    return QStringLiteral("повтор");
}

QString AppLocalizationsRu::recurrenceOnce() const
{
    return QStringLiteral("Разово");
}

QString AppLocalizationsRu::recurrenceWeekly() const
{
    return QStringLiteral("Каждую неделю");
}

QString AppLocalizationsRu::recurrenceMonthly() const
{
    return QStringLiteral("Каждый месяц");
}

QString AppLocalizationsRu::recurrenceYearly() const
{
    return QStringLiteral("Раз в год");
}

QString AppLocalizationsRu::addExpense() const
{
    return QStringLiteral("Новая трата");
}

QString AppLocalizationsRu::editExpense() const
{
    return QStringLiteral("Изменить трату");
}

QString AppLocalizationsRu::newPayment() const
{
    return QStringLiteral("Новый платёж");
}

QString AppLocalizationsRu::recurringPayment() const
{
    return QStringLiteral("Регулярный платёж");
}

QString AppLocalizationsRu::deleteAction() const
{
    return QStringLiteral("Удалить");
}

QString AppLocalizationsRu::titleHint() const
{
    return QStringLiteral("Цель траты");
}

QString AppLocalizationsRu::noteHint() const
{
    return QStringLiteral("Комментарий (необязательно)");
}

QString AppLocalizationsRu::ruleExplanation() const
{
    return QStringLiteral("Записывается автоматически в свой день. Уже записанные платежи при "
                          "изменении правила не изменятся.");
}

QString AppLocalizationsRu::save() const
{
    return QStringLiteral("Сохранить");
}

QString AppLocalizationsRu::firstPayment() const
{
    return QStringLiteral("Первый платёж");
}

QString AppLocalizationsRu::makeRecurringTooltip() const
{
    return QStringLiteral("Сделать регулярным платежом");
}

QString AppLocalizationsRu::ruleEndTooltip() const
{
    return QStringLiteral("Когда правило закончится, например последний платёж кредита");
}

QString AppLocalizationsRu::lastPayment() const
{
    return QStringLiteral("Последний платёж");
}

QString AppLocalizationsRu::previousMonth() const
{
    return QStringLiteral("Предыдущий месяц");
}

QString AppLocalizationsRu::nextMonth() const
{
    return QStringLiteral("Следующий месяц");
}

QString AppLocalizationsRu::upcomingPlan() const
{
    return QStringLiteral("План");
}

QString AppLocalizationsRu::upcomingExpense() const
{
    return QStringLiteral("Запланированная трата");
}

QString AppLocalizationsRu::amountLabel() const
{
    return QStringLiteral("Сумма");
}

QString AppLocalizationsRu::currencyRub() const
{
    return QStringLiteral("Рубли");
}

QString AppLocalizationsRu::currencyUsd() const
{
    return QStringLiteral("Доллары США");
}

QString AppLocalizationsRu::dateLabel() const
{
    return QStringLiteral("Дата");
}

QString AppLocalizationsRu::repeatLabel() const
{
    return QStringLiteral("Повтор");
}

QString AppLocalizationsRu::clearLastPayment() const
{
    return QStringLiteral("Убрать последний платёж");
}

QString AppLocalizationsRu::back() const
{
    return QStringLiteral("Назад");
}

QString AppLocalizationsRu::previousYear() const
{
    return QStringLiteral("Предыдущий год");
}

QString AppLocalizationsRu::nextYear() const
{
    return QStringLiteral("Следующий год");
}

QString AppLocalizationsRu::settings() const
{
    return QStringLiteral("Настройки");
}

QString AppLocalizationsRu::versionLabel(const QString& version) const
{
    return QStringLiteral("v") + version;
}

QString AppLocalizationsRu::language() const
{
    return QStringLiteral("Язык");
}

QString AppLocalizationsRu::monthlyBudget() const
{
    return QStringLiteral("Бюджет месяца");
}

QString AppLocalizationsRu::monthlyBudgetNote() const
{
    return QStringLiteral(
        "Лимит на месяц по каждой валюте. Пусто — без бюджета. Хранится на этом устройстве.");
}

QString AppLocalizationsRu::data() const
{
    return QStringLiteral("Данные");
}

QString AppLocalizationsRu::exportCsv() const
{
    return QStringLiteral("Экспорт в CSV");
}

QString AppLocalizationsRu::account() const
{
    return QStringLiteral("Аккаунт");
}

QString AppLocalizationsRu::syncIdle() const
{
    return QStringLiteral("Ещё не синхронизировано");
}

QString AppLocalizationsRu::syncSyncing() const
{
    return QStringLiteral("Синхронизация…");
}

QString AppLocalizationsRu::syncOk() const
{
    return QStringLiteral("Синхронизировано");
}

QString AppLocalizationsRu::syncError() const
{
    return QStringLiteral("Ошибка синхронизации");
}

QString AppLocalizationsRu::syncOffline() const
{
    return QStringLiteral("Офлайн — войдите, чтобы синхронизировать");
}

QString AppLocalizationsRu::signedInAs(const QString& email) const
{
    return QStringLiteral("Вы вошли как ") + email;
}

QString AppLocalizationsRu::syncNow() const
{
    return QStringLiteral("Синхронизировать");
}

QString AppLocalizationsRu::signOut() const
{
    return QStringLiteral("Выйти");
}

QString AppLocalizationsRu::notSignedIn() const
{
    return QStringLiteral("Вход не выполнен — данные хранятся на устройстве");
}

QString AppLocalizationsRu::signInWithEmail() const
{
    return QStringLiteral("Войти по email");
}

QString AppLocalizationsRu::advanced() const
{
    return QStringLiteral("Расширенно");
}

QString AppLocalizationsRu::serverUrl() const
{
    return QStringLiteral("Адрес сервера");
}

QString AppLocalizationsRu::signInTitle() const
{
    return QStringLiteral("Вход");
}

QString AppLocalizationsRu::signInExplanation() const
{
    return QStringLiteral("Войдите по email — заметки будут синхронизироваться между устройствами "
                          "в реальном времени. Можно и продолжить пользоваться офлайн.");
}

QString AppLocalizationsRu::codeSentTo(const QString& email) const
{
    return QStringLiteral("Код из 6 цифр отправлен на ") + email;
}

QString AppLocalizationsRu::emailLabel() const
{
    return QStringLiteral("Email");
}

QString AppLocalizationsRu::getCode() const
{
    return QStringLiteral("Получить код");
}

QString AppLocalizationsRu::codeFromEmail() const
{
    return QStringLiteral("Код из письма");
}

QString AppLocalizationsRu::signInButton() const
{
    return QStringLiteral("Войти");
}

QString AppLocalizationsRu::useDifferentEmail() const
{
    return QStringLiteral("Другой email");
}

QString AppLocalizationsRu::sendCodeAgain() const
{
    return QStringLiteral("Отправить код снова");
}

QString AppLocalizationsRu::busyLabel() const
{
    return QStringLiteral("…");
}

QString AppLocalizationsRu::updateAvailable() const
{
    return QStringLiteral("Доступно обновление");
}

QString AppLocalizationsRu::update() const
{
    return QStringLiteral("Обновить");
}

QString AppLocalizationsRu::upToDate() const
{
    return QStringLiteral("Установлена последняя версия");
}

QString AppLocalizationsRu::checkForUpdates() const
{
    return QStringLiteral("Проверить обновления");
}

} // namespace dravik
