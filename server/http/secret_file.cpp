/*
 * Gives the server the same secret at each start by reading it from a file, which it creates on
 * first use.
 */
#include "http/secret_file.h"

#include "util/config.h"
#include "util/crypto.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>

namespace dravik::server {

std::string loadOrCreateSecret(const std::string& path)
{
    {
        std::ifstream in(path);
        if (in) {
            std::string secret;
            std::getline(in, secret);
            if (secret.size() < 32)
                throw ConfigError("the secret in " + path + " is shorter than 32 characters");
            return secret;
        }
    }
    // 32 bytes give 64 hex characters, enough for the length check above at the next start.
    const std::string secret = toHex(randomBytes(32));
    // O_EXCL makes this fail when the file exists but could not be read, so a secret in use is not
    // replaced.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw ConfigError("cannot create the secret file " + path);
    const std::string line = secret + "\n";
    const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    if (!ok)
        throw ConfigError("cannot write the secret file " + path);
    return secret;
}

} // namespace dravik::server
