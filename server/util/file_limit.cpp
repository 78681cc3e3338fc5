/*
 * Lifts the process's open-file limit as far as the system permits and counts the descriptors in
 * use. Neither function reports an error; each falls back to a number instead.
 */
#include "util/file_limit.h"

#include <sys/resource.h>

#include <filesystem>
#include <fstream>

namespace dravik::server {

std::size_t raiseOpenFileLimit()
{
    rlimit r{};
    if (::getrlimit(RLIMIT_NOFILE, &r) != 0)
        return 1024;
    rlim_t target = r.rlim_max;
    if (target == RLIM_INFINITY) {
        // The kernel refuses more than fs.nr_open whatever the hard limit says.
        std::ifstream in("/proc/sys/fs/nr_open");
        unsigned long long most = 0;
        target
            = (in >> most) && most > 0 ? static_cast<rlim_t>(most) : static_cast<rlim_t>(1 << 20);
    }
    if (r.rlim_cur == RLIM_INFINITY || r.rlim_cur < target) {
        // Works on a copy, so a refused setrlimit leaves r, and with it the returned value, at the
        // old limit.
        rlimit raised = r;
        raised.rlim_cur = target;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            r = raised;
    }
    return r.rlim_cur == RLIM_INFINITY ? static_cast<std::size_t>(target)
                                       : static_cast<std::size_t>(r.rlim_cur);
}

std::size_t openDescriptors()
{
    // The error-code overloads end the count instead of throwing; without /proc the result is 0.
    std::error_code ec;
    std::size_t n = 0;
    for (std::filesystem::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end;
         it.increment(ec))
        ++n;
    return n;
}

} // namespace dravik::server
