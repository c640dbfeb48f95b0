#pragma once

// ChildProcess: a program run with its output going to a file, that can be killed at once
// (SIGKILL: no handler, no last save) and whose resident memory can be read while it runs.

#include <sys/types.h>
#include <string>
#include <vector>

namespace fog {

class ChildProcess {
public:
    enum class End { Running, Exited, Signalled };

    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `argv[0]` with `argv`; stdin from `input` (or /dev/null when empty), stdout and
    // stderr appended to `output`. False (and Error()) when it cannot be started.
    bool Start(const std::vector<std::string>& argv, const std::string& input,
               const std::string& output);
    // Non-blocking: whether it ended, and how.
    End Poll();
    // Blocks until it ends.
    End Wait();
    void Kill();
    // The exit code (Exited) or the signal (Signalled).
    int Code() const { return m_code; }
    pid_t Pid() const { return m_pid; }
    const std::string& Error() const { return m_error; }
    // VmRSS of the running process in kB, 0 when it is gone.
    long ResidentKb() const;

private:
    End Reap(int flags);

    pid_t m_pid = -1;
    End m_end = End::Running;
    int m_code = 0;
    std::string m_error;
};

}  // namespace fog
