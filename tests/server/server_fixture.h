#pragma once

#include "harness/server_harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace dravik::server::test {

enum class Backend { sqlite, postgres };

inline std::string backendName(const ::testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::sqlite ? "SQLite" : "PostgreSQL";
}

struct Account {
    std::string email;
    std::string token;
    std::string id;
};

// A real server process over a fresh database of the test's backend, codes to a mail log.
class ServerTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::postgres) {
            pg = std::make_unique<PostgresDatabase>();
            database = pg->setting();
        } else {
            database = folder.path("sync.sqlite");
        }
        mailLog = folder.path("mail.log");
    }
    void TearDown() override
    {
        // A clean exit also means the sanitizers found nothing in the server.
        for (std::size_t i = 0; i < servers.size(); ++i) {
            const int status = servers[i]->stop();
            EXPECT_EQ(status, 0) << tail(folder.path("server" + std::to_string(i) + ".log"));
        }
        servers.clear();
        pg.reset();
    }

    static std::string tail(const std::string& file)
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        return all.size() > 4000 ? all.substr(all.size() - 4000) : all;
    }

    std::vector<std::string> baseArgs() const
    {
        return {"--port", "0", "--database", database, "--mail-log", mailLog, "--secret-file",
            folder.path("code.secret")};
    }

    // Starts a server with the usual flags and `extra`; the last one started is `port()`.
    // `openFileLimit`: the hard limit of open files it runs under (0: the test's own).
    ServerProcess& start(std::vector<std::string> extra = {}, long openFileLimit = 0)
    {
        std::vector<std::string> args = baseArgs();
        args.insert(args.end(), extra.begin(), extra.end());
        servers.push_back(
            std::make_unique<ServerProcess>(args, logOf(servers.size()), openFileLimit));
        return *servers.back();
    }
    std::string logOf(std::size_t server) const
    {
        return folder.path("server" + std::to_string(server) + ".log");
    }
    int port() const { return servers.back()->port(); }

    HttpResult requestCode(const std::string& email, int onPort = 0)
    {
        return post(onPort ? onPort : port(), "/v1/auth/request", "{\"email\":\"" + email + "\"}");
    }
    HttpResult verify(const std::string& email, const std::string& code, int onPort = 0)
    {
        return post(onPort ? onPort : port(), "/v1/auth/verify",
            "{\"email\":\"" + email + "\",\"code\":\"" + code + "\",\"device_name\":\"desktop\"}");
    }
    std::string mailedCode(const std::string& email)
    {
        return codeFromMailLog(mailLog, email).value_or("");
    }

    // A signed-in account: a code asked for, read from the mail log and traded for a token.
    Account signIn(const std::string& email)
    {
        const HttpResult asked = requestCode(email);
        EXPECT_EQ(asked.status, 200) << asked.body;
        const HttpResult r = verify(email, mailedCode(email));
        EXPECT_EQ(r.status, 200) << r.body;
        const boost::json::value v = r.json();
        const auto& o = v.as_object();
        return {email, std::string(o.at("token").as_string()),
            std::string(o.at("account_id").as_string())};
    }

    HttpResult sync(const std::string& token, const std::string& body, int onPort = 0)
    {
        return post(onPort ? onPort : port(), "/v1/sync", body, token);
    }

    TempFolder folder;
    std::unique_ptr<PostgresDatabase> pg;
    std::string database;
    std::string mailLog;
    std::vector<std::unique_ptr<ServerProcess>> servers;
};

// Row builders in the wire form the app sends.
std::string uuid(int n);
std::string expenseRow(
    int id, std::int64_t updatedAtMs, const std::string& title = "coffee", bool deleted = false);
std::string tagRow(int id, std::int64_t updatedAtMs, const std::string& name = "food");
std::string wishRow(int id, std::int64_t updatedAtMs, int priority = 2);
std::string syncBody(std::int64_t cursor, const std::vector<std::string>& expenses,
    const std::vector<std::string>& tags = {}, const std::vector<std::string>& wishlist = {});

// The rows of one table in a sync answer, by id: (updated_at_ms, whole row).
std::map<std::string, boost::json::object> rowsOf(const HttpResult& answer, const char* table);
std::int64_t cursorOf(const HttpResult& answer);
// "more" of a sync answer (false when absent).
bool moreOf(const HttpResult& answer);
// The refused rows a sync answer names (none when "rejected" is absent).
std::vector<boost::json::object> rejectedOf(const HttpResult& answer);

} // namespace dravik::server::test
