<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Account</name>
    <message numerus="yes">
        <source>%n note could not be synced</source>
        <extracomment>%n is their number.</extracomment>
        <translation>
            <numerusform>%n запись не удалось синхронизировать</numerusform>
            <numerusform>%n записи не удалось синхронизировать</numerusform>
            <numerusform>%n записей не удалось синхронизировать</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Common</name>
    <message>
        <source>Plan</source>
        <translation>План</translation>
    </message>
</context>
<context>
    <name>Feed</name>
    <message>
        <source>Plan</source>
        <translation>План</translation>
    </message>
    <message>
        <source>Spent in %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SignIn</name>
    <message>
        <source>Sign in</source>
        <comment>button</comment>
        <translation>Войти</translation>
    </message>
    <message>
        <source>Sign in</source>
        <comment>screen title</comment>
        <translation>Вход</translation>
    </message>
</context>
<context>
    <name>Updates</name>
    <message>
        <source>You&apos;re on the latest version</source>
        <translation>Установлена последняя версия</translation>
    </message>
</context>
</TS>
