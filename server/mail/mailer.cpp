/*
 * Delivers sign-in codes in one of two ways: MailLog appends a line to a local file, SmtpMailer
 * hands a mail to a relay through libcurl. For SMTP, sendCode has mailText build the whole
 * message, keeps it in an Upload on its own stack, and libcurl pulls it out through readUpload
 * while curl_easy_perform runs. Both sendCode methods block until the outcome is known and throw
 * on failure. Calls on one MailLog take turns on its mutex, while each SMTP call uses a curl
 * handle of its own.
 */
#include "mail/mailer.h"

#include "util/crypto.h"

#include <curl/curl.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace dravik::server {

namespace {

// The fixed +0000 holds only because gmtime_r fills in UTC. %a and %b follow the process locale,
// and mail needs the English names, so setting LC_TIME elsewhere would spoil the header.
std::string rfc5322Date()
{
    char buf[64];
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S +0000", &tm);
    return buf;
}

std::string isoNow()
{
    char buf[32];
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

std::string domainOf(const std::string& address)
{
    // The last @ counts: "a@b@c" gives "c", and text without one gives "localhost".
    const auto at = address.rfind('@');
    return at == std::string::npos ? "localhost" : address.substr(at + 1);
}

struct Upload {
    std::string text;
    std::size_t offset = 0;
};

// libcurl calls this until it returns 0, which ends the message. With 300 bytes of text and a
// 200-byte buffer it returns 200, then 100, then 0.
std::size_t readUpload(char* buffer, std::size_t size, std::size_t count, void* user)
{
    auto* u = static_cast<Upload*>(user);
    const std::size_t n = std::min(size * count, u->text.size() - u->offset);
    std::copy_n(u->text.data() + u->offset, n, buffer);
    u->offset += n;
    return n;
}

} // namespace

std::string mailText(const std::string& from, const std::string& to, const std::string& code)
{
    // The addresses were checked: no line breaks, no angle brackets.
    return "Date: " + rfc5322Date() + "\r\n" + "From: Dravik Finance <" + from + ">\r\n" + "To: <"
        + to + ">\r\n" + "Message-ID: <" + randomUuid() + "@" + domainOf(from) + ">\r\n"
        + "Subject: Your Dravik Finance sign-in code\r\n"
        + "Content-Type: text/plain; charset=utf-8\r\n" + "\r\n" + "Your sign-in code is " + code
        + ".\r\n"
        + "It works once, for 10 minutes. If you did not ask for it, ignore this mail.\r\n";
}

MailLog::MailLog(std::string path)
    : path_(std::move(path))
{
}

void MailLog::sendCode(const std::string& to, const std::string& code)
{
    std::lock_guard lock(mutex_);
    // O_APPEND puts each line at the current end of the file. The mode applies only when this call
    // creates the file; an existing one keeps its own.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot open the mail log " + path_);
    const std::string line = isoNow() + " to " + to + ": sign-in code " + code + "\n";
    // A short write counts as a failure too; the descriptor is closed before either outcome is
    // reported.
    const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    if (!ok)
        throw std::runtime_error("cannot write the mail log " + path_);
}

SmtpMailer::SmtpMailer(const Config& config)
    : url_(config.smtpUrl)
    , user_(config.smtpUser)
    , from_(config.smtpFrom)
    , caFile_(config.smtpCaFile)
{
    if (!config.smtpPasswordFile.empty()) {
        std::ifstream in(config.smtpPasswordFile);
        if (!in)
            throw ConfigError("cannot read " + config.smtpPasswordFile);
        // Only the first line is the password, so a newline at the end of the file does not become
        // part of it.
        std::getline(in, password_);
    }
    if (from_.empty())
        throw ConfigError("--smtp-from is required with --smtp-url");
}

void SmtpMailer::sendCode(const std::string& to, const std::string& code)
{
    CURL* curl = curl_easy_init();
    if (!curl)
        throw std::runtime_error("cannot start an SMTP exchange");
    // libcurl keeps only a pointer to this object, so it must live until curl_easy_perform
    // returns.
    Upload upload{mailText(from_, to, code)};
    const std::string mailFrom = "<" + from_ + ">";
    const std::string rcpt = "<" + to + ">";
    curl_slist* recipients = curl_slist_append(nullptr, rcpt.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // With CURLUSESSL_ALL the exchange fails when TLS cannot be had, rather than going on in clear
    // text.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile_.c_str());
    if (!user_.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user_.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password_.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, mailFrom.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    // Keeps libcurl from using signals for its timeouts, which would not suit a process with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const CURLcode rc = curl_easy_perform(curl);
    // libcurl does not copy the recipient list, so it is freed only after the transfer.
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK)
        throw std::runtime_error(std::string("SMTP delivery failed: ") + curl_easy_strerror(rc));
}

} // namespace dravik::server
