/*
 * Holds the rules of signing in, apart from any screen or network. A begin call refuses when its
 * input is empty or a request is running, and otherwise sets busy. The caller then reports the
 * outcome and must call finished() in either case, since nothing else clears busy.
 */
#include "features/auth/login_flow.h"

#include <QRegularExpression>

namespace dravik {

QString filterLoginCode(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        // Counts kept digits, not characters read, so "12a 34-5678" still gives "123456".
        if (out.size() == kLoginCodeLength)
            break;
        // ASCII digits only: other scripts' digits would not be understood by the server.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out.append(c);
    }
    return out;
}

QString loginMessage(std::exception_ptr error)
{
    if (!error)
        return {};
    QString text;
    try {
        // An exception_ptr can't be inspected directly; rethrowing it is how its text is reached.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("Unknown error");
    }
    static const QRegularExpression prefix(QStringLiteral("^Exception: "));
    return text.replace(prefix, QString());
}

bool LoginFlow::begin()
{
    busy_ = true;
    error_.clear();
    return true;
}

std::optional<QString> LoginFlow::beginRequestCode()
{
    const QString address = email_.trimmed();
    if (address.isEmpty() || busy_)
        return std::nullopt;
    begin();
    return address;
}

void LoginFlow::requestCodeSucceeded()
{
    step_ = LoginStep::code;
}

std::optional<LoginFlow::Verify> LoginFlow::beginVerify()
{
    const QString code = code_.trimmed();
    if (code.isEmpty() || busy_)
        return std::nullopt;
    begin();
    return Verify{email_.trimmed(), code};
}

void LoginFlow::failed(const QString& message)
{
    error_ = message;
}

bool LoginFlow::useDifferentEmail()
{
    // A code request still running would set the step to code when it succeeds and undo the way
    // back.
    if (busy_)
        return false;
    step_ = LoginStep::email;
    error_.clear();
    return true;
}

} // namespace dravik
