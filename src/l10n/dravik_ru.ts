<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Account</name>
    <message>
        <source>Account</source>
        <extracomment>The title of the settings card with the sign-in and the sync.</extracomment>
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
        <extracomment>%1 is the e-mail address.</extracomment>
        <translation>Вы вошли как %1</translation>
    </message>
    <message>
        <source>Synced just now</source>
        <extracomment>When the last sync went through, counted back from now.</extracomment>
        <translation>Синхронизировано только что</translation>
    </message>
    <message numerus="yes">
        <source>Synced %n minute ago</source>
        <extracomment>When the last sync went through; %n is the number of minutes.</extracomment>
        <translation>
            <numerusform>Синхронизировано %n минуту назад</numerusform>
            <numerusform>Синхронизировано %n минуты назад</numerusform>
            <numerusform>Синхронизировано %n минут назад</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Synced %n minutes ago</source>
        <extracomment>English&apos;s form for every count but 1: the same forms as the text for 1.</extracomment>
        <translation>
            <numerusform>Синхронизировано %n минуту назад</numerusform>
            <numerusform>Синхронизировано %n минуты назад</numerusform>
            <numerusform>Синхронизировано %n минут назад</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Synced %n hour ago</source>
        <extracomment>When the last sync went through; %n is the number of hours.</extracomment>
        <translation>
            <numerusform>Синхронизировано %n час назад</numerusform>
            <numerusform>Синхронизировано %n часа назад</numerusform>
            <numerusform>Синхронизировано %n часов назад</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Synced %n hours ago</source>
        <extracomment>English&apos;s form for every count but 1: the same forms as the text for 1.</extracomment>
        <translation>
            <numerusform>Синхронизировано %n час назад</numerusform>
            <numerusform>Синхронизировано %n часа назад</numerusform>
            <numerusform>Синхронизировано %n часов назад</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Synced %n day ago</source>
        <extracomment>When the last sync went through; %n is the number of days.</extracomment>
        <translation>
            <numerusform>Синхронизировано %n день назад</numerusform>
            <numerusform>Синхронизировано %n дня назад</numerusform>
            <numerusform>Синхронизировано %n дней назад</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Synced %n days ago</source>
        <extracomment>English&apos;s form for every count but 1: the same forms as the text for 1.</extracomment>
        <translation>
            <numerusform>Синхронизировано %n день назад</numerusform>
            <numerusform>Синхронизировано %n дня назад</numerusform>
            <numerusform>Синхронизировано %n дней назад</numerusform>
        </translation>
    </message>
    <message>
        <source>Changes waiting</source>
        <extracomment>The status while changes made here wait to go out.</extracomment>
        <translation>Есть изменения</translation>
    </message>
    <message numerus="yes">
        <source>%n change waiting to sync</source>
        <extracomment>%n is the number of changes made here and not sent yet.</extracomment>
        <translation>
            <numerusform>%n изменение ждёт синхронизации</numerusform>
            <numerusform>%n изменения ждут синхронизации</numerusform>
            <numerusform>%n изменений ждут синхронизации</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n changes waiting to sync</source>
        <extracomment>English&apos;s form for every count but 1: the same forms as the text for 1.</extracomment>
        <translation>
            <numerusform>%n изменение ждёт синхронизации</numerusform>
            <numerusform>%n изменения ждут синхронизации</numerusform>
            <numerusform>%n изменений ждут синхронизации</numerusform>
        </translation>
    </message>
    <message>
        <source>The sync server cannot be reached</source>
        <extracomment>Why the syncs keep failing.</extracomment>
        <translation>Сервер синхронизации недоступен</translation>
    </message>
    <message>
        <source>The sync server did not answer in time</source>
        <extracomment>Why the syncs keep failing.</extracomment>
        <translation>Сервер синхронизации не ответил вовремя</translation>
    </message>
    <message>
        <source>The sync server refused the sync (HTTP %1)</source>
        <extracomment>Why the syncs keep failing; %1 is the HTTP status, e.g. 503.</extracomment>
        <translation>Сервер синхронизации отклонил запрос (HTTP %1)</translation>
    </message>
    <message>
        <source>The sync server&apos;s answer could not be read</source>
        <extracomment>Why the syncs keep failing.</extracomment>
        <translation>Не удалось прочитать ответ сервера синхронизации</translation>
    </message>
    <message>
        <source>Sync failed</source>
        <extracomment>Why the syncs keep failing, when nothing more is known.</extracomment>
        <translation>Синхронизация не удалась</translation>
    </message>
    <message numerus="yes">
        <source>%n note could not be synced</source>
        <extracomment>Rows the server would not take; %n is their number. A note is an expense.</extracomment>
        <translation>
            <numerusform>%n запись не удалось синхронизировать</numerusform>
            <numerusform>%n записи не удалось синхронизировать</numerusform>
            <numerusform>%n записей не удалось синхронизировать</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n notes could not be synced</source>
        <extracomment>English&apos;s form for every count but 1: the same forms as the text for 1.</extracomment>
        <translation>
            <numerusform>%n запись не удалось синхронизировать</numerusform>
            <numerusform>%n записи не удалось синхронизировать</numerusform>
            <numerusform>%n записей не удалось синхронизировать</numerusform>
        </translation>
    </message>
    <message>
        <source>The server did not take it: %1</source>
        <extracomment>Why the server would not take a row; %1 is the server&apos;s own reason, in English.</extracomment>
        <translation>Сервер не принял запись: %1</translation>
    </message>
    <message>
        <source>Deleted on this device</source>
        <translation>Удалено на этом устройстве</translation>
    </message>
    <message>
        <source>Edit “%1”</source>
        <extracomment>For screen readers: the button that opens a row; %1 is its title.</extracomment>
        <translation>Изменить «%1»</translation>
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
    <message numerus="yes">
        <source>The title is longer than %n character</source>
        <extracomment>Why the server would not take a row; %n is the limit in characters.</extracomment>
        <translation>
            <numerusform>Название длиннее %n символа</numerusform>
            <numerusform>Название длиннее %n символов</numerusform>
            <numerusform>Название длиннее %n символов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The title is longer than %n characters</source>
        <extracomment>English&apos;s form for every count but 1: the same forms as the text for 1.</extracomment>
        <translation>
            <numerusform>Название длиннее %n символа</numerusform>
            <numerusform>Название длиннее %n символов</numerusform>
            <numerusform>Название длиннее %n символов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The note is longer than %n character</source>
        <extracomment>Why the server would not take a row; %n is the limit in characters.</extracomment>
        <translation>
            <numerusform>Заметка длиннее %n символа</numerusform>
            <numerusform>Заметка длиннее %n символов</numerusform>
            <numerusform>Заметка длиннее %n символов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The note is longer than %n characters</source>
        <extracomment>English&apos;s form for every count but 1: the same forms as the text for 1.</extracomment>
        <translation>
            <numerusform>Заметка длиннее %n символа</numerusform>
            <numerusform>Заметка длиннее %n символов</numerusform>
            <numerusform>Заметка длиннее %n символов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The tag name is longer than %n character</source>
        <extracomment>Why the server would not take a row; %n is the limit in characters.</extracomment>
        <translation>
            <numerusform>Название тега длиннее %n символа</numerusform>
            <numerusform>Название тега длиннее %n символов</numerusform>
            <numerusform>Название тега длиннее %n символов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The tag name is longer than %n characters</source>
        <extracomment>English&apos;s form for every count but 1: the same forms as the text for 1.</extracomment>
        <translation>
            <numerusform>Название тега длиннее %n символа</numerusform>
            <numerusform>Название тега длиннее %n символов</numerusform>
            <numerusform>Название тега длиннее %n символов</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Backups</name>
    <message>
        <source>Backups</source>
        <translation>Резервные копии</translation>
    </message>
    <message>
        <source>A copy of this device&apos;s data is taken at start and daily; the last 7 days and 4 weeks are kept.</source>
        <translation>Копия данных этого устройства создаётся при запуске и раз в день; хранятся последние 7 дней и 4 недели.</translation>
    </message>
    <message>
        <source>Back up now</source>
        <translation>Создать копию</translation>
    </message>
    <message>
        <source>Restore…</source>
        <extracomment>The button that opens the list of backups to restore one from.</extracomment>
        <translation>Восстановить…</translation>
    </message>
    <message>
        <source>No backup yet</source>
        <translation>Копий пока нет</translation>
    </message>
    <message>
        <source>Backups are not available on this device</source>
        <translation>На этом устройстве резервные копии недоступны</translation>
    </message>
    <message>
        <source>Last backup: %1 · %2</source>
        <extracomment>%1 is the newest backup&apos;s date and time, %2 its size, e.g. &quot;12 MB&quot;.</extracomment>
        <translation>Последняя копия: %1 · %2</translation>
    </message>
    <message>
        <source>Backing up… %1%</source>
        <extracomment>%1 is the percentage done, e.g. 40.</extracomment>
        <translation>Создаётся копия… %1%</translation>
    </message>
    <message>
        <source>Backup failed: %1</source>
        <extracomment>%1 is why, e.g. &quot;the disk is full&quot;.</extracomment>
        <translation>Не удалось создать копию: %1</translation>
    </message>
    <message>
        <source>the folder %1 cannot be created</source>
        <extracomment>Why a backup failed, after &quot;Backup failed: &quot;; %1 is the folder&apos;s path.</extracomment>
        <translation>не удаётся создать папку %1</translation>
    </message>
    <message>
        <source>%1 cannot be written</source>
        <extracomment>Why a backup failed, after &quot;Backup failed: &quot;; %1 is the file&apos;s path.</extracomment>
        <translation>не удаётся записать %1</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <extracomment>Why a backup failed, after &quot;Backup failed: &quot;.</extracomment>
        <translation>диск заполнен</translation>
    </message>
    <message>
        <source>Restore from a backup</source>
        <translation>Восстановление из копии</translation>
    </message>
    <message>
        <source>copy taken before a restore</source>
        <extracomment>Marks a backup in the list that was taken just before a restore.</extracomment>
        <translation>копия перед восстановлением</translation>
    </message>
    <message>
        <source>Restore this backup?</source>
        <translation>Восстановить эту копию?</translation>
    </message>
    <message>
        <source>The data on this device will be replaced with the backup of %1. A copy of the current data is kept first.</source>
        <extracomment>%1 is the backup&apos;s date and time.</extracomment>
        <translation>Данные на этом устройстве будут заменены копией от %1. Сначала сохранится копия текущих данных.</translation>
    </message>
    <message>
        <source>You are signed in: changes synced after this backup will come back from the server.</source>
        <translation>Вы вошли в аккаунт: изменения, синхронизированные после этой копии, вернутся с сервера.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>Backup restored</source>
        <translation>Копия восстановлена</translation>
    </message>
    <message>
        <source>Restore failed: %1</source>
        <extracomment>%1 is why, e.g. &quot;the disk is full&quot;.</extracomment>
        <translation>Не удалось восстановить: %1</translation>
    </message>
    <message>
        <source>%1 B</source>
        <extracomment>A file size in bytes; %1 is the number.</extracomment>
        <translation>%1 Б</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <extracomment>A file size in kilobytes; %1 is the number as the language writes it, e.g. &quot;1,5&quot;.</extracomment>
        <translation>%1 КБ</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <extracomment>A file size in megabytes; %1 is the number as the language writes it, e.g. &quot;1,5&quot;.</extracomment>
        <translation>%1 МБ</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <extracomment>A file size in gigabytes; %1 is the number as the language writes it, e.g. &quot;1,5&quot;.</extracomment>
        <translation>%1 ГБ</translation>
    </message>
</context>
<context>
    <name>Common</name>
    <message>
        <source>Expense</source>
        <extracomment>The header button that adds an expense; also the kind of a deleted row.</extracomment>
        <translation>Трата</translation>
    </message>
    <message>
        <source>Payment</source>
        <extracomment>The header button that adds a recurring payment; also the kind of a deleted row.</extracomment>
        <translation>Платёж</translation>
    </message>
    <message>
        <source>Plan</source>
        <extracomment>The header button that adds a plan, something to buy; also the kind of a deleted row.</extracomment>
        <translation>План</translation>
    </message>
    <message>
        <source>Add expense</source>
        <extracomment>For screen readers: the round + button.</extracomment>
        <translation>Новая трата</translation>
    </message>
    <message>
        <source>Loan, rent, subscription — recorded automatically</source>
        <extracomment>The tooltip of the Payment button and of the recurring badge of an expense row.</extracomment>
        <translation>Кредит, аренда, подписка — запишется автоматически</translation>
    </message>
    <message>
        <source>Purchase intention — goes to the wishlist</source>
        <extracomment>The tooltip of the Plan button.</extracomment>
        <translation>Намерение купить — попадёт в виш-лист</translation>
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
        <source>Previous month</source>
        <extracomment>For screen readers: the arrow that shows the month before.</extracomment>
        <translation>Предыдущий месяц</translation>
    </message>
    <message>
        <source>Next month</source>
        <extracomment>For screen readers: the arrow that shows the month after.</extracomment>
        <translation>Следующий месяц</translation>
    </message>
    <message>
        <source>No expenses this month yet.</source>
        <translation>В этом месяце трат пока нет.</translation>
    </message>
    <message>
        <source>Total</source>
        <extracomment>Followed by &quot;:&quot; and a sum on screen.</extracomment>
        <translation>Итого</translation>
    </message>
    <message>
        <source>Recurring payments</source>
        <extracomment>A heading over the payments that repeat: loans, rent, subscriptions.</extracomment>
        <translation>Регулярные платежи</translation>
    </message>
    <message>
        <source>No tag</source>
        <extracomment>The label of expenses that have no tag, or whose tag is gone.</extracomment>
        <translation>Без тега</translation>
    </message>
    <message>
        <source>Once</source>
        <extracomment>How often a payment repeats: not at all.</extracomment>
        <translation>Разово</translation>
    </message>
    <message>
        <source>Weekly</source>
        <extracomment>How often a payment repeats.</extracomment>
        <translation>Каждую неделю</translation>
    </message>
    <message>
        <source>Monthly</source>
        <extracomment>How often a payment repeats.</extracomment>
        <translation>Каждый месяц</translation>
    </message>
    <message>
        <source>Yearly</source>
        <extracomment>How often a payment repeats.</extracomment>
        <translation>Раз в год</translation>
    </message>
    <message>
        <source>Amount</source>
        <extracomment>For screen readers: the amount field of a sheet.</extracomment>
        <translation>Сумма</translation>
    </message>
    <message>
        <source>Date</source>
        <extracomment>For screen readers: the date of a sheet.</extracomment>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Tag</source>
        <extracomment>For screen readers: the tag choice of a sheet.</extracomment>
        <translation>Метка</translation>
    </message>
    <message>
        <source>Spending goal</source>
        <extracomment>The placeholder of the title field of an expense or a plan.</extracomment>
        <translation>Цель траты</translation>
    </message>
    <message>
        <source>Note (optional)</source>
        <extracomment>The placeholder of the note field.</extracomment>
        <translation>Комментарий (необязательно)</translation>
    </message>
    <message>
        <source>Too long: the text was shortened</source>
        <extracomment>After a paste longer than a title or note field takes.</extracomment>
        <translation>Слишком длинно: текст сокращён</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Delete</source>
        <extracomment>The sheet&apos;s button that deletes the expense, payment or plan it shows.</extracomment>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Edit</source>
        <extracomment>A button that opens the row in its sheet.</extracomment>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Back</source>
        <extracomment>The button that goes back to the page before.</extracomment>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>Feed</name>
    <message>
        <source>No notes yet</source>
        <extracomment>The feed with nothing recorded yet; a note is an expense.</extracomment>
        <translation>Пока пусто</translation>
    </message>
    <message>
        <source>Tap + and write down your first expense — it takes 5 seconds.</source>
        <translation>Нажмите + и запишите первую трату — это займёт 5 секунд.</translation>
    </message>
    <message>
        <source>Spent in %1</source>
        <extracomment>%1 is the month&apos;s name, e.g. March.</extracomment>
        <translation>Потрачено за %1</translation>
    </message>
    <message>
        <source>%1 over budget</source>
        <extracomment>%1 is how far the month&apos;s spending is over its budget, e.g. &quot;1 500 ₽&quot;.</extracomment>
        <translation>перерасход %1</translation>
    </message>
    <message>
        <source>%1 left · %2/day</source>
        <extracomment>%1 is what the month&apos;s budget has left, %2 what that gives each remaining day.</extracomment>
        <translation>осталось %1 · %2/день</translation>
    </message>
    <message>
        <source>Monthly limit — set in Settings</source>
        <translation>Лимит месяца — задаётся в настройках</translation>
    </message>
    <message>
        <source>Upcoming</source>
        <extracomment>A heading over the expenses, payments and plans still to come this month.</extracomment>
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
        <extracomment>A small badge on an expense that a recurring payment recorded.</extracomment>
        <translation>повтор</translation>
    </message>
    <message>
        <source>Plan</source>
        <extracomment>For screen readers: the kind of an upcoming row.</extracomment>
        <translation>План</translation>
    </message>
    <message>
        <source>Scheduled expense</source>
        <extracomment>For screen readers: the kind of an upcoming row.</extracomment>
        <translation>Запланированная трата</translation>
    </message>
</context>
<context>
    <name>Import</name>
    <message>
        <source>Import…</source>
        <extracomment>The settings button that opens the import.</extracomment>
        <translation>Импорт…</translation>
    </message>
    <message>
        <source>Import expenses</source>
        <translation>Импорт трат</translation>
    </message>
    <message>
        <source>Choose a file</source>
        <translation>Выбрать файл</translation>
    </message>
    <message>
        <source>This file is not text: choose a CSV, QIF or OFX file.</source>
        <translation>Это не текстовый файл: выберите файл CSV, QIF или OFX.</translation>
    </message>
    <message>
        <source>The file is larger than 200 MB.</source>
        <translation>Файл больше 200 МБ.</translation>
    </message>
    <message>
        <source>A line of the file is longer than 1 MB.</source>
        <translation>Строка файла длиннее 1 МБ.</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>Файл не читается.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Файл пуст.</translation>
    </message>
    <message>
        <source>No column of dates or amounts was found in the file.</source>
        <translation>В файле не найден столбец дат или сумм.</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>Кодировка</translation>
    </message>
    <message>
        <source>Delimiter</source>
        <translation>Разделитель</translation>
    </message>
    <message>
        <source>Tab</source>
        <extracomment>The tab character, as the delimiter of the file&apos;s columns.</extracomment>
        <translation>Табуляция</translation>
    </message>
    <message>
        <source>The first row names the columns</source>
        <translation>Первая строка — названия столбцов</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Сумма</translation>
    </message>
    <message>
        <source>Debit</source>
        <translation>Расход</translation>
    </message>
    <message>
        <source>Credit</source>
        <translation>Приход</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Валюта</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Заметка</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Метка</translation>
    </message>
    <message>
        <source>None</source>
        <extracomment>A column of the file that is not imported.</extracomment>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Date format</source>
        <translation>Формат даты</translation>
    </message>
    <message>
        <source>The dates fit more than one format: check which one is meant.</source>
        <translation>Даты подходят под несколько форматов: проверьте, какой верный.</translation>
    </message>
    <message>
        <source>Decimal separator</source>
        <translation>Десятичный разделитель</translation>
    </message>
    <message>
        <source>Point: 1,234.56</source>
        <translation>Точка: 1,234.56</translation>
    </message>
    <message>
        <source>Comma: 1 234,56</source>
        <translation>Запятая: 1 234,56</translation>
    </message>
    <message>
        <source>Amounts</source>
        <extracomment>The choice of how the file writes spending.</extracomment>
        <translation>Суммы</translation>
    </message>
    <message>
        <source>Spending is negative</source>
        <translation>Траты со знаком минус</translation>
    </message>
    <message>
        <source>Every amount is spending</source>
        <translation>Все суммы — траты</translation>
    </message>
    <message>
        <source>Debit and credit columns</source>
        <translation>Столбцы расхода и прихода</translation>
    </message>
    <message>
        <source>Currency of the file</source>
        <translation>Валюта файла</translation>
    </message>
    <message>
        <source>Import the duplicates too</source>
        <translation>Импортировать и дубликаты</translation>
    </message>
    <message>
        <source>Make the new tags</source>
        <translation>Создать новые метки</translation>
    </message>
    <message>
        <source>New tag</source>
        <translation>Новая метка</translation>
    </message>
    <message>
        <source>Tag “%1” of the file</source>
        <extracomment>A choice of what a tag of the file becomes; %1 is its name in the file.</extracomment>
        <translation>Метка «%1» из файла</translation>
    </message>
    <message>
        <source>Undo</source>
        <extracomment>The message bar&apos;s button that takes the import back.</extracomment>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Import</source>
        <extracomment>The button that starts the import.</extracomment>
        <translation>Импортировать</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Importing…</source>
        <translation>Импорт…</translation>
    </message>
    <message>
        <source>Import cancelled: nothing was written.</source>
        <translation>Импорт отменён: ничего не записано.</translation>
    </message>
    <message>
        <source>The import was taken back</source>
        <translation>Импорт убран</translation>
    </message>
    <message>
        <source>The import failed: nothing was written.</source>
        <translation>Импорт не удался: ничего не записано.</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Дубликат</translation>
    </message>
    <message>
        <source>Money received</source>
        <extracomment>Why a row is not imported: the money came in.</extracomment>
        <translation>Поступление</translation>
    </message>
    <message>
        <source>Unreadable date</source>
        <translation>Дата не читается</translation>
    </message>
    <message>
        <source>Unreadable amount</source>
        <translation>Сумма не читается</translation>
    </message>
    <message>
        <source>No amount</source>
        <translation>Нет суммы</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Предпросмотр</translation>
    </message>
    <message>
        <source>Column %1</source>
        <extracomment>A column the file does not name; %1 is its number, from 1.</extracomment>
        <translation>Столбец %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 expense will be imported</source>
        <extracomment>%1 is the number, written with the language&apos;s group separator (&quot;1 250&quot;).</extracomment>
        <translation>
            <numerusform>Будет импортирована %1 трата</numerusform>
            <numerusform>Будут импортированы %1 траты</numerusform>
            <numerusform>Будет импортировано %1 трат</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 expenses will be imported</source>
        <extracomment>English&apos;s form for every count but 1: the same forms as the text for 1.</extracomment>
        <translation>
            <numerusform>Будет импортирована %1 трата</numerusform>
            <numerusform>Будут импортированы %1 траты</numerusform>
            <numerusform>Будет импортировано %1 трат</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 looks like a duplicate</source>
        <extracomment>%1 is the number, written with the language&apos;s group separator (&quot;1 250&quot;).</extracomment>
        <translation>
            <numerusform>%1 похожа на дубликат</numerusform>
            <numerusform>%1 похожи на дубликаты</numerusform>
            <numerusform>%1 похожи на дубликаты</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 look like duplicates</source>
        <extracomment>English&apos;s form for every count but 1: the same forms as the text for 1.</extracomment>
        <translation>
            <numerusform>%1 похожа на дубликат</numerusform>
            <numerusform>%1 похожи на дубликаты</numerusform>
            <numerusform>%1 похожи на дубликаты</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 inflow skipped</source>
        <extracomment>%1 is the number, written with the language&apos;s group separator (&quot;1 250&quot;).</extracomment>
        <translation>
            <numerusform>%1 поступление пропущено</numerusform>
            <numerusform>%1 поступления пропущено</numerusform>
            <numerusform>%1 поступлений пропущено</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 inflows skipped</source>
        <extracomment>English&apos;s form for every count but 1: the same forms as the text for 1.</extracomment>
        <translation>
            <numerusform>%1 поступление пропущено</numerusform>
            <numerusform>%1 поступления пропущено</numerusform>
            <numerusform>%1 поступлений пропущено</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 row cannot be read</source>
        <extracomment>%1 is the number, written with the language&apos;s group separator (&quot;1 250&quot;).</extracomment>
        <translation>
            <numerusform>%1 строка не читается</numerusform>
            <numerusform>%1 строки не читаются</numerusform>
            <numerusform>%1 строк не читаются</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 rows cannot be read</source>
        <extracomment>English&apos;s form for every count but 1: the same forms as the text for 1.</extracomment>
        <translation>
            <numerusform>%1 строка не читается</numerusform>
            <numerusform>%1 строки не читаются</numerusform>
            <numerusform>%1 строк не читаются</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 expense imported</source>
        <extracomment>%1 is the number, written with the language&apos;s group separator (&quot;1 250&quot;).</extracomment>
        <translation>
            <numerusform>Импортирована %1 трата</numerusform>
            <numerusform>Импортированы %1 траты</numerusform>
            <numerusform>Импортировано %1 трат</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 expenses imported</source>
        <extracomment>English&apos;s form for every count but 1: the same forms as the text for 1.</extracomment>
        <translation>
            <numerusform>Импортирована %1 трата</numerusform>
            <numerusform>Импортированы %1 траты</numerusform>
            <numerusform>Импортировано %1 трат</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 new tag</source>
        <extracomment>%1 is the number, written with the language&apos;s group separator (&quot;1 250&quot;).</extracomment>
        <translation>
            <numerusform>%1 новая метка</numerusform>
            <numerusform>%1 новые метки</numerusform>
            <numerusform>%1 новых меток</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 new tags</source>
        <extracomment>English&apos;s form for every count but 1: the same forms as the text for 1.</extracomment>
        <translation>
            <numerusform>%1 новая метка</numerusform>
            <numerusform>%1 новые метки</numerusform>
            <numerusform>%1 новых меток</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Plans</name>
    <message>
        <source>Plans &amp; wishlist</source>
        <translation>Планы и виш-лист</translation>
    </message>
    <message>
        <source>Must do</source>
        <extracomment>A plan&apos;s priority.</extracomment>
        <translation>Обязательно</translation>
    </message>
    <message>
        <source>Should do</source>
        <extracomment>A plan&apos;s priority.</extracomment>
        <translation>Желательно</translation>
    </message>
    <message>
        <source>Nice to have</source>
        <extracomment>A plan&apos;s priority.</extracomment>
        <translation>Если получится</translation>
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
        <extracomment>A plan that was bought.</extracomment>
        <translation>Куплено</translation>
    </message>
    <message>
        <source>next — %1</source>
        <extracomment>%1 is the day of the next payment, e.g. &quot;3 March&quot;.</extracomment>
        <translation>следующий — %1</translation>
    </message>
    <message>
        <source>Until %1</source>
        <extracomment>%1 is the day of the last payment, e.g. &quot;3 Mar 2027&quot;.</extracomment>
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
        <extracomment>For screen readers: the check circle of an open plan; %1 is the plan&apos;s title.</extracomment>
        <translation>Отметить «%1» купленным</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Приоритет</translation>
    </message>
</context>
<context>
    <name>QuickAdd</name>
    <message>
        <source>Edit expense</source>
        <extracomment>The sheet&apos;s title.</extracomment>
        <translation>Изменить трату</translation>
    </message>
    <message>
        <source>New payment</source>
        <extracomment>The sheet&apos;s title.</extracomment>
        <translation>Новый платёж</translation>
    </message>
    <message>
        <source>Recurring payment</source>
        <extracomment>The sheet&apos;s title when it shows a payment that repeats.</extracomment>
        <translation>Регулярный платёж</translation>
    </message>
    <message>
        <source>Recorded automatically on its day. Editing the rule never changes payments already recorded.</source>
        <translation>Записывается автоматически в свой день. Уже записанные платежи при изменении правила не изменятся.</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <extracomment>After saving an expense to a month other than the one on show; %1 is its day, e.g. &quot;3 March&quot;, with the year when it is not this year&apos;s.</extracomment>
        <translation>Записано на %1</translation>
    </message>
    <message>
        <source>Show</source>
        <extracomment>The message bar&apos;s button that shows that month.</extracomment>
        <translation>Показать</translation>
    </message>
    <message>
        <source>First payment</source>
        <extracomment>Followed by &quot;: &quot; and the day on the date pill of a rule.</extracomment>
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
        <extracomment>Followed by &quot;: &quot; and the last day, or &quot;: —&quot;.</extracomment>
        <translation>Последний платёж</translation>
    </message>
    <message>
        <source>Previous year</source>
        <extracomment>For screen readers: the date picker&apos;s arrow to the year before.</extracomment>
        <translation>Предыдущий год</translation>
    </message>
    <message>
        <source>Next year</source>
        <extracomment>For screen readers: the date picker&apos;s arrow to the year after.</extracomment>
        <translation>Следующий год</translation>
    </message>
    <message>
        <source>Roubles</source>
        <extracomment>For screen readers: a currency choice.</extracomment>
        <translation>Рубли</translation>
    </message>
    <message>
        <source>US dollars</source>
        <extracomment>For screen readers: a currency choice.</extracomment>
        <translation>Доллары США</translation>
    </message>
    <message>
        <source>Repeat</source>
        <extracomment>For screen readers: the choice of how often a payment repeats.</extracomment>
        <translation>Повтор</translation>
    </message>
    <message>
        <source>Clear the last payment</source>
        <extracomment>For screen readers: the button that takes away the day of the last payment.</extracomment>
        <translation>Убрать последний платёж</translation>
    </message>
    <message>
        <source>Currency</source>
        <extracomment>For screen readers: the group of currency choices.</extracomment>
        <translation>Валюта</translation>
    </message>
    <message>
        <source>Recent entries</source>
        <extracomment>For screen readers: the list of titles entered lately.</extracomment>
        <translation>Недавние записи</translation>
    </message>
    <message>
        <source>Choose a day</source>
        <extracomment>For screen readers: the date picker.</extracomment>
        <translation>Выберите день</translation>
    </message>
</context>
<context>
    <name>RecentlyDeleted</name>
    <message>
        <source>Recently deleted</source>
        <translation>Недавно удалённые</translation>
    </message>
    <message>
        <source>Expenses, payments and plans deleted in the last 30 days.</source>
        <translation>Траты, платежи и планы, удалённые за последние 30 дней.</translation>
    </message>
    <message>
        <source>Nothing deleted</source>
        <translation>Ничего не удалено</translation>
    </message>
    <message>
        <source>What you delete stays here for 30 days.</source>
        <translation>Удалённое хранится здесь 30 дней.</translation>
    </message>
    <message>
        <source>Restore selected (%1)</source>
        <extracomment>A button; %1 is how many rows are selected.</extracomment>
        <translation>Восстановить выбранные (%1)</translation>
    </message>
    <message>
        <source>Restored: %1</source>
        <extracomment>After a restore; %1 is how many rows came back.</extracomment>
        <translation>Восстановлено: %1</translation>
    </message>
    <message>
        <source>deleted %1</source>
        <extracomment>%1 is when the row was deleted: its date and time.</extracomment>
        <translation>удалено %1</translation>
    </message>
    <message>
        <source>Select %1</source>
        <extracomment>The check box of a deleted row; %1 is the row&apos;s title, or for screen readers what the row is.</extracomment>
        <translation>Выбрать: %1</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Загрузка…</translation>
    </message>
</context>
<context>
    <name>Search</name>
    <message>
        <source>Search</source>
        <extracomment>The search page, in the navigation and as its title.</extracomment>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Title, note or tag</source>
        <extracomment>The placeholder of the search field.</extracomment>
        <translation>Название, заметка или тег</translation>
    </message>
    <message>
        <source>Found %1</source>
        <extracomment>%1 is the number of expenses found; their sums follow after &quot; · &quot;.</extracomment>
        <translation>Найдено %1</translation>
    </message>
    <message>
        <source>Any currency</source>
        <translation>Любая валюта</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>За всё время</translation>
    </message>
    <message>
        <source>This month</source>
        <translation>Этот месяц</translation>
    </message>
    <message>
        <source>Last 3 months</source>
        <translation>Последние 3 месяца</translation>
    </message>
    <message>
        <source>This year</source>
        <translation>Этот год</translation>
    </message>
    <message>
        <source>Amount from</source>
        <translation>Сумма от</translation>
    </message>
    <message>
        <source>Amount to</source>
        <translation>Сумма до</translation>
    </message>
    <message>
        <source>Find any expense</source>
        <translation>Найдите любую трату</translation>
    </message>
    <message>
        <source>Type a title, a note or a tag, or choose a filter</source>
        <translation>Введите название, заметку или тег либо выберите фильтр</translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>Ничего не найдено</translation>
    </message>
    <message>
        <source>Try other words or fewer filters</source>
        <translation>Попробуйте другие слова или меньше фильтров</translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation>Ищем…</translation>
    </message>
    <message>
        <source>Regular payments</source>
        <extracomment>A heading over the recurring payments found.</extracomment>
        <translation>Регулярные платежи</translation>
    </message>
    <message>
        <source>Plans</source>
        <extracomment>A heading over the plans found.</extracomment>
        <translation>Планы</translation>
    </message>
    <message>
        <source>Showing the newest %1</source>
        <extracomment>%1 is how many of the newest expenses found are shown, e.g. 500.</extracomment>
        <translation>Показаны последние %1</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>System</source>
        <extracomment>A language choice: the system&apos;s language.</extracomment>
        <translation>Как в системе</translation>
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
        <source>Monthly budget, %1</source>
        <extracomment>For screen readers: a budget field; %1 is its currency&apos;s sign.</extracomment>
        <translation>Бюджет месяца, %1</translation>
    </message>
    <message>
        <source>Data</source>
        <extracomment>The title of the settings card with the export and the import.</extracomment>
        <translation>Данные</translation>
    </message>
    <message>
        <source>Export to CSV</source>
        <translation>Экспорт в CSV</translation>
    </message>
    <message>
        <source>“%1” already exists. Replace it?</source>
        <extracomment>Asked before an export replaces a file; %1 is the file&apos;s name.</extracomment>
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
<context>
    <name>Shell</name>
    <message>
        <source>Feed</source>
        <extracomment>The section with the list of expenses, in the navigation.</extracomment>
        <translation>Лента</translation>
    </message>
    <message>
        <source>Calendar</source>
        <extracomment>A section in the navigation.</extracomment>
        <translation>Календарь</translation>
    </message>
    <message>
        <source>Plans</source>
        <extracomment>A section in the navigation.</extracomment>
        <translation>Планы</translation>
    </message>
    <message>
        <source>Stats</source>
        <extracomment>A section in the navigation; its page is titled &quot;Statistics&quot;.</extracomment>
        <translation>Статистика</translation>
    </message>
    <message>
        <source>Continue without signing in</source>
        <extracomment>The entry screen&apos;s button that opens the app with the data kept on this device only.</extracomment>
        <translation>Продолжить без входа</translation>
    </message>
    <message>
        <source>Expense deleted</source>
        <translation>Трата удалена</translation>
    </message>
    <message>
        <source>Payment deleted</source>
        <translation>Платёж удалён</translation>
    </message>
    <message>
        <source>Plan deleted</source>
        <translation>План удалён</translation>
    </message>
    <message>
        <source>Purchase recorded</source>
        <translation>Покупка записана</translation>
    </message>
    <message>
        <source>Undo</source>
        <extracomment>The message bar&apos;s button that takes the last change back.</extracomment>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Changed elsewhere since — not undone</source>
        <extracomment>After Undo, when another device changed the row since.</extracomment>
        <translation>С тех пор изменено в другом месте — не отменено</translation>
    </message>
</context>
<context>
    <name>SignIn</name>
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
        <extracomment>%1 is the e-mail address the code went to.</extracomment>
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
        <source>Not a valid e-mail address</source>
        <extracomment>Why a sign-in request failed.</extracomment>
        <translation>Неверный адрес email</translation>
    </message>
    <message>
        <source>Wrong code. Check the e-mail and try again.</source>
        <extracomment>Why a sign-in request failed.</extracomment>
        <translation>Неверный код. Проверьте письмо и попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>Too many attempts: wait a minute and ask for a new code</source>
        <extracomment>Why a sign-in request failed.</extracomment>
        <translation>Слишком много попыток: подождите минуту и запросите новый код</translation>
    </message>
    <message>
        <source>No connection to the server. Check the network and try again.</source>
        <extracomment>Why a sign-in request failed.</extracomment>
        <translation>Нет связи с сервером. Проверьте сеть и попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>The server took too long to answer. Try again.</source>
        <extracomment>Why a sign-in request failed.</extracomment>
        <translation>Сервер слишком долго не отвечает. Попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>The server could not handle the request. Try again later.</source>
        <extracomment>Why a sign-in request failed.</extracomment>
        <translation>Сервер не смог обработать запрос. Попробуйте позже.</translation>
    </message>
    <message>
        <source>The server address is not valid. Check it in Settings.</source>
        <extracomment>Why a sign-in request failed.</extracomment>
        <translation>Неверный адрес сервера. Проверьте его в настройках.</translation>
    </message>
    <message>
        <source>The system password store refused to keep the sign-in. Unlock it and try again.</source>
        <extracomment>Why a sign-in request failed.</extracomment>
        <translation>Системное хранилище паролей не дало сохранить вход. Разблокируйте его и попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>Something went wrong. Try again.</source>
        <extracomment>Why a sign-in request failed, when nothing more is known.</extracomment>
        <translation>Что-то пошло не так. Попробуйте ещё раз.</translation>
    </message>
</context>
<context>
    <name>Stats</name>
    <message>
        <source>Statistics</source>
        <extracomment>The section&apos;s own title, longer than the navigation&apos;s &quot;Stats&quot;.</extracomment>
        <translation>Статистика</translation>
    </message>
    <message>
        <source>Still planned</source>
        <translation>Запланировано ещё</translation>
    </message>
</context>
<context>
    <name>Updates</name>
    <message>
        <source>Update available</source>
        <translation>Доступно обновление</translation>
    </message>
    <message>
        <source>Update</source>
        <extracomment>The button that installs the update.</extracomment>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>You&apos;re on the latest version</source>
        <translation>Установлена последняя версия</translation>
    </message>
    <message>
        <source>This version is managed by the system package manager</source>
        <translation>Версией управляет системный менеджер пакетов</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Проверить обновления</translation>
    </message>
    <message>
        <source>Software update</source>
        <extracomment>The title of the update window.</extracomment>
        <translation>Обновление программы</translation>
    </message>
    <message>
        <source>A new version is available</source>
        <translation>Доступна новая версия</translation>
    </message>
    <message>
        <source>Dravik Finance %1 is out — you have %2.</source>
        <extracomment>%1 is the new version, %2 the one installed, e.g. 1.4.0.</extracomment>
        <translation>Вышла Dravik Finance %1 — у вас %2.</translation>
    </message>
    <message>
        <source>Dravik Finance %1 is the newest version.</source>
        <extracomment>%1 is the version installed, e.g. 1.4.0.</extracomment>
        <translation>Dravik Finance %1 — новейшая версия.</translation>
    </message>
    <message>
        <source>Open release page</source>
        <translation>Открыть страницу выпуска</translation>
    </message>
    <message>
        <source>Later</source>
        <extracomment>The update window&apos;s button that leaves the update for later.</extracomment>
        <translation>Позже</translation>
    </message>
</context>
</TS>
