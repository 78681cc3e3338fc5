#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace dravik {

class AppLocalizations;

// The sign-in screen's two steps, in their order.
enum class LoginStep { email, code };

// The longest code the code field takes.
inline constexpr int kLoginCodeLength = 6;

// What the code field keeps of a typed or pasted text: its digits, at most six.
QString filterLoginCode(const QString& text);

// Whether `address` (trimmed) has the form of a sign-in address: the server's own rule, so
// an address refused here would be refused there.
bool isPlausibleEmail(const QString& address);

// Why a request of the sign-in screen failed, as the person is told it.
enum class LoginFailure {
    none,
    invalidEmail,
    wrongCode,
    tooManyAttempts,
    network,
    timeout,
    // The server failed, or answered with something the app does not understand.
    server,
    serverAddress,
    // The system's password store refused to keep (or give) the sign-in.
    keychain,
    other,
};

// The two requests: what a refusal means depends on which was made.
enum class LoginRequest { requestCode, verify };

struct LoginError {
    LoginFailure kind = LoginFailure::none;
    // What the server or the system said, shown smaller under the sentence; may be empty.
    QString detail;

    bool operator==(const LoginError&) const = default;
};

LoginError loginError(std::exception_ptr error, LoginRequest request);
// The sentence shown for `kind`, in the language of `texts`; empty for none.
QString loginErrorText(LoginFailure kind, const AppLocalizations& texts);

// The sign-in screen's state without the screen: step, busy flag, message and the two
// field texts, which outlive step changes. The screen starts a request only when `begin...`
// hands it something to send, and reports the outcome back.
class LoginFlow {
public:
    LoginStep step() const { return step_; }
    bool busy() const { return busy_; }
    const LoginError& error() const { return error_; }
    const QString& email() const { return email_; }
    const QString& code() const { return code_; }

    void setEmail(const QString& text) { email_ = text; }
    // Keeps only what the code field takes.
    void setCode(const QString& text) { code_ = filterLoginCode(text); }

    // The address to ask a code for (trimmed), or nothing when it is empty, not an address
    // (the message says so and nothing is sent) or a request is under way. Sets busy and
    // clears the message.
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
    void failed(LoginError error);
    // The request is over, whatever its outcome.
    void finished() { busy_ = false; }

    // Back to the e-mail step with the message cleared; ignored while busy.
    bool useDifferentEmail();

private:
    bool begin();

    LoginStep step_ = LoginStep::email;
    bool busy_ = false;
    LoginError error_;
    QString email_;
    QString code_;
};

} // namespace dravik
