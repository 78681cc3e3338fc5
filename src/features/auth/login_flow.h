#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace dravik {

// The sign-in screen's two steps, in their order.
enum class LoginStep { email, code };

// The longest code the code field takes.
inline constexpr int kLoginCodeLength = 6;

// What the code field keeps of a typed or pasted text: its digits, at most six.
QString filterLoginCode(const QString& text);

// The text shown for a failed request: the error's text form without a leading
// "Exception: ". An ApiException reads "ApiException(400): invalid code".
QString loginMessage(std::exception_ptr error);

// The sign-in screen's state without the screen: step, busy flag, message and the two
// field texts, which outlive step changes. The screen starts a request only when `begin...`
// hands it something to send, and reports the outcome back.
class LoginFlow {
public:
    LoginStep step() const { return step_; }
    bool busy() const { return busy_; }
    const QString& error() const { return error_; }
    const QString& email() const { return email_; }
    const QString& code() const { return code_; }

    void setEmail(const QString& text) { email_ = text; }
    // Keeps only what the code field takes.
    void setCode(const QString& text) { code_ = filterLoginCode(text); }

    // The address to ask a code for (trimmed), or nothing when it is empty or a request
    // is under way. Sets busy and clears the message.
    std::optional<QString> beginRequestCode();
    void requestCodeSucceeded();

    struct Verify {
        QString email;
        QString code;
    };
    // The address and code to check (both trimmed), or nothing when the code is empty or a
    // request is under way. A short code goes out as it is.
    std::optional<Verify> beginVerify();

    // The request failed: the message is shown and the step stays.
    void failed(const QString& message);
    // The request is over, whatever its outcome.
    void finished() { busy_ = false; }

    // Back to the e-mail step with the message cleared; ignored while busy.
    bool useDifferentEmail();

private:
    bool begin();

    LoginStep step_ = LoginStep::email;
    bool busy_ = false;
    QString error_;
    QString email_;
    QString code_;
};

} // namespace dravik
