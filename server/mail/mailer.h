#pragma once

#include "util/config.h"

#include <memory>
#include <mutex>
#include <string>

namespace dravik::server {

// Delivers a sign-in code. Blocking; throws when the mail could not be handed over.
class Mailer {
public:
    virtual ~Mailer() = default;
    virtual void sendCode(const std::string& to, const std::string& code) = 0;
};

// For a server on this machine only: each mail is appended to a file (mode 0600).
class MailLog final : public Mailer {
public:
    explicit MailLog(std::string path);
    void sendCode(const std::string& to, const std::string& code) override;

private:
    std::string path_;
    std::mutex mutex_;
};

// SMTP through libcurl, STARTTLS required, the relay's certificate checked.
class SmtpMailer final : public Mailer {
public:
    explicit SmtpMailer(const Config& config);
    void sendCode(const std::string& to, const std::string& code) override;

private:
    std::string url_, user_, password_, from_, caFile_;
};

std::string mailText(const std::string& from, const std::string& to, const std::string& code);

} // namespace dravik::server
