#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace pitchloom {

UniqueFd OpenRegularFile(const std::string& path, int flags, std::string& problem) {
    // Opened without waiting, so that a FIFO cannot hold the caller before it is refused; the
    // flag is taken off again for the regular file that is kept.
    UniqueFd fd(::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd.IsOpen() || ::fstat(fd.Get(), &st) != 0) {
        problem = std::strerror(errno);
        return {};
    }
    if (!S_ISREG(st.st_mode)) {
        problem = "not a regular file";
        return {};
    }
    const int status = ::fcntl(fd.Get(), F_GETFL);
    if (status < 0 || ::fcntl(fd.Get(), F_SETFL, status & ~O_NONBLOCK) != 0) {
        problem = std::strerror(errno);
        return {};
    }
    problem.clear();
    return fd;
}

}  // namespace pitchloom
