// Test helper: makes writes fail the way they do on a full file system. For the life of the object
// this process may not make any file larger than a given size (RLIMIT_FSIZE): a write past it is
// refused with EFBIG, or takes only the bytes below the limit. SIGXFSZ, which the system sends
// with such a refusal, is ignored meanwhile so that the write reports the failure instead of
// ending the process.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace pitchloom::test {

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        m_active = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set (the test then proves nothing).
    bool Active() const { return m_active; }

  private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = SIG_DFL;
    bool m_active = false;
};

}  // namespace pitchloom::test
