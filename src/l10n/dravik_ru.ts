<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AppLocalizations</name>
    <message>
        <source>Feed</source>
        <translation>Лента</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Календарь</translation>
    </message>
    <message>
        <source>Plans</source>
        <translation>Планы</translation>
    </message>
    <message>
        <source>Stats</source>
        <translation>Статистика</translation>
    </message>
    <message>
        <source>Continue without signing in</source>
        <translation>Продолжить без входа</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Как в системе</translation>
    </message>
    <message>
        <source>Expense</source>
        <translation>Трата</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>Платёж</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>План</translation>
    </message>
    <message>
        <source>Loan, rent, subscription — recorded automatically</source>
        <translation>Кредит, аренда, подписка — запишется автоматически</translation>
    </message>
    <message>
        <source>Purchase intention — goes to the wishlist</source>
        <translation>Намерение купить — попадёт в виш-лист</translation>
    </message>
    <message>
        <source>No notes yet</source>
        <translation>Пока пусто</translation>
    </message>
    <message>
        <source>Tap + and write down your first expense — it takes 5 seconds.</source>
        <translation>Нажмите + и запишите первую трату — это займёт 5 секунд.</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Сегодня</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Вчера</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Итого</translation>
    </message>
    <message>
        <source>Spent in %1</source>
        <translation>Потрачено за %1</translation>
    </message>
    <message>
        <source>%1 over budget</source>
        <translation>перерасход %1</translation>
    </message>
    <message>
        <source>%1 left · %2/day</source>
        <translation>осталось %1 · %2/день</translation>
    </message>
    <message>
        <source>Monthly limit — set in Settings</source>
        <translation>Лимит месяца — задаётся в настройках</translation>
    </message>
    <message>
        <source>Upcoming</source>
        <translation>Предстоит</translation>
    </message>
    <message>
        <source>Scheduled expenses, payments and plans of this month</source>
        <translation>Будущие траты, платежи и планы месяца</translation>
    </message>
    <message>
        <source>Nothing scheduled this month</source>
        <translation>В этом месяце ничего не запланировано</translation>
    </message>
    <message>
        <source>Wishlist without a date</source>
        <translation>Виш-лист без даты</translation>
    </message>
    <message>
        <source>recurring</source>
        <translation>повтор</translation>
    </message>
    <message>
        <source>No expenses this month yet.</source>
        <translation>В этом месяце трат пока нет.</translation>
    </message>
    <message>
        <source>Once</source>
        <translation>Разово</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Каждую неделю</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>Каждый месяц</translation>
    </message>
    <message>
        <source>Yearly</source>
        <translation>Раз в год</translation>
    </message>
    <message>
        <source>Add expense</source>
        <translation>Новая трата</translation>
    </message>
    <message>
        <source>Edit expense</source>
        <translation>Изменить трату</translation>
    </message>
    <message>
        <source>New payment</source>
        <translation>Новый платёж</translation>
    </message>
    <message>
        <source>Recurring payment</source>
        <translation>Регулярный платёж</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Spending goal</source>
        <translation>Цель траты</translation>
    </message>
    <message>
        <source>Note (optional)</source>
        <translation>Комментарий (необязательно)</translation>
    </message>
    <message>
        <source>Recorded automatically on its day. Editing the rule never changes payments already recorded.</source>
        <translation>Записывается автоматически в свой день. Уже записанные платежи при изменении правила не изменятся.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>First payment</source>
        <translation>Первый платёж</translation>
    </message>
    <message>
        <source>Make it a recurring payment</source>
        <translation>Сделать регулярным платежом</translation>
    </message>
    <message>
        <source>When the rule ends, e.g. the loan&apos;s final payment</source>
        <translation>Когда правило закончится, например последний платёж кредита</translation>
    </message>
    <message>
        <source>Last payment</source>
        <translation>Последний платёж</translation>
    </message>
    <message>
        <source>Previous year</source>
        <translation>Предыдущий год</translation>
    </message>
    <message>
        <source>Next year</source>
        <translation>Следующий год</translation>
    </message>
    <message>
        <source>Previous month</source>
        <translation>Предыдущий месяц</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>Следующий месяц</translation>
    </message>
    <message>
        <source>Scheduled expense</source>
        <translation>Запланированная трата</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Сумма</translation>
    </message>
    <message>
        <source>Roubles</source>
        <translation>Рубли</translation>
    </message>
    <message>
        <source>US dollars</source>
        <translation>Доллары США</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Повтор</translation>
    </message>
    <message>
        <source>Clear the last payment</source>
        <translation>Убрать последний платёж</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Monthly budget</source>
        <translation>Бюджет месяца</translation>
    </message>
    <message>
        <source>Monthly limit per currency. Empty — no budget. Stored on this device.</source>
        <translation>Лимит на месяц по каждой валюте. Пусто — без бюджета. Хранится на этом устройстве.</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Данные</translation>
    </message>
    <message>
        <source>Export to CSV</source>
        <translation>Экспорт в CSV</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Аккаунт</translation>
    </message>
    <message>
        <source>Not synced yet</source>
        <translation>Ещё не синхронизировано</translation>
    </message>
    <message>
        <source>Syncing…</source>
        <translation>Синхронизация…</translation>
    </message>
    <message>
        <source>Synced</source>
        <translation>Синхронизировано</translation>
    </message>
    <message>
        <source>Sync error</source>
        <translation>Ошибка синхронизации</translation>
    </message>
    <message>
        <source>Offline — sign in to sync</source>
        <translation>Офлайн — войдите, чтобы синхронизировать</translation>
    </message>
    <message>
        <source>Signed in as %1</source>
        <translation>Вы вошли как %1</translation>
    </message>
    <message>
        <source>Sync now</source>
        <translation>Синхронизировать</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>Not signed in — data stays on this device</source>
        <translation>Вход не выполнен — данные хранятся на устройстве</translation>
    </message>
    <message>
        <source>Sign in with email</source>
        <translation>Войти по email</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Расширенно</translation>
    </message>
    <message>
        <source>Server URL</source>
        <translation>Адрес сервера</translation>
    </message>
    <message>
        <source>Sign in</source>
        <comment>screen title</comment>
        <translation>Вход</translation>
    </message>
    <message>
        <source>Sign in by email — your notes sync across your devices in real time. You can also keep using the app offline.</source>
        <translation>Войдите по email — заметки будут синхронизироваться между устройствами в реальном времени. Можно и продолжить пользоваться офлайн.</translation>
    </message>
    <message>
        <source>We sent a 6-digit code to %1</source>
        <translation>Код из 6 цифр отправлен на %1</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>Get code</source>
        <translation>Получить код</translation>
    </message>
    <message>
        <source>Code from email</source>
        <translation>Код из письма</translation>
    </message>
    <message>
        <source>Sign in</source>
        <comment>button</comment>
        <translation>Войти</translation>
    </message>
    <message>
        <source>Use a different email</source>
        <translation>Другой email</translation>
    </message>
    <message>
        <source>Send code again</source>
        <translation>Отправить код снова</translation>
    </message>
    <message>
        <source>Update available</source>
        <translation>Доступно обновление</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>You&apos;re on the latest version</source>
        <translation>Установлена последняя версия</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Проверить обновления</translation>
    </message>
    <message>
        <source>Plans &amp; wishlist</source>
        <translation>Планы и виш-лист</translation>
    </message>
    <message>
        <source>Must do</source>
        <translation>Обязательно</translation>
    </message>
    <message>
        <source>Should do</source>
        <translation>Желательно</translation>
    </message>
    <message>
        <source>Nice to have</source>
        <translation>Если получится</translation>
    </message>
    <message>
        <source>Recurring payments</source>
        <translation>Регулярные платежи</translation>
    </message>
    <message>
        <source>No payments yet</source>
        <translation>Пока нет платежей</translation>
    </message>
    <message>
        <source>Nothing planned. Add what you need to buy.</source>
        <translation>Планов нет. Добавьте то, что нужно купить.</translation>
    </message>
    <message>
        <source>Purchased</source>
        <translation>Куплено</translation>
    </message>
    <message>
        <source>next — %1</source>
        <translation>следующий — %1</translation>
    </message>
    <message>
        <source>Until %1</source>
        <translation>До %1</translation>
    </message>
    <message>
        <source>Add plan</source>
        <translation>Новый план</translation>
    </message>
    <message>
        <source>Mark as purchased?</source>
        <translation>Отметить купленным?</translation>
    </message>
    <message>
        <source>Mark “%1” as purchased</source>
        <translation>Отметить «%1» купленным</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Приоритет</translation>
    </message>
    <message>
        <source>Monthly budget, %1</source>
        <translation>Бюджет месяца, %1</translation>
    </message>
    <message>
        <source>Software update</source>
        <translation>Обновление программы</translation>
    </message>
    <message>
        <source>A new version is available</source>
        <translation>Доступна новая версия</translation>
    </message>
    <message>
        <source>Dravik Finance %1 is out — you have %2.</source>
        <translation>Вышла Dravik Finance %1 — у вас %2.</translation>
    </message>
    <message>
        <source>Dravik Finance %1 is the newest version.</source>
        <translation>Dravik Finance %1 — новейшая версия.</translation>
    </message>
    <message>
        <source>Open release page</source>
        <translation>Открыть страницу выпуска</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Позже</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Статистика</translation>
    </message>
    <message>
        <source>Still planned</source>
        <translation>Запланировано ещё</translation>
    </message>
    <message>
        <source>No tag</source>
        <translation>Без тега</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Записано на %1</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Показать</translation>
    </message>
    <message>
        <source>Too long: the text was shortened</source>
        <translation>Слишком длинно: текст сокращён</translation>
    </message>
    <message>
        <source>“%1” already exists. Replace it?</source>
        <translation>«%1» уже существует. Заменить?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Заменить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
</TS>
