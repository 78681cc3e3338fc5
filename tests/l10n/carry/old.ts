<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AppLocalizations</name>
    <message>
        <source>Plan</source>
        <translation>План</translation>
    </message>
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
    <message numerus="yes">
        <source>%n note could not be synced</source>
        <translation>
            <numerusform>%n запись не удалось синхронизировать</numerusform>
            <numerusform>%n записи не удалось синхронизировать</numerusform>
            <numerusform>%n записей не удалось синхронизировать</numerusform>
        </translation>
    </message>
    <message>
        <source>You&apos;re on the latest version</source>
        <translation>Установлена последняя версия</translation>
    </message>
</context>
</TS>
