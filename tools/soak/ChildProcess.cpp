/*
 * Runs a program through fork and execv and follows it with waitpid. Start sets m_pid and m_end,
 * and Reap alone records how the child ended. Signals and memory reads happen only while m_end is
 * Running, because a reaped pid may already belong to another process.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/base/ResidentMemory.h"

namespace fog {

ChildProcess::~ChildProcess() {
    // Never leave a bot running behind the harness.
    if (m_pid > 0 && m_end == End::Running) {
        Kill();
        // The wait after the kill reaps the child, so no zombie stays behind.
        Wait();
    }
}

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::string& input,
                         const std::string& output) {
    const int in = open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (in < 0 || out < 0) {
        m_error = "cannot open " + (in < 0 ? input : output) + ": " + std::strerror(errno);
        if (in >= 0)
            close(in);
        if (out >= 0)
            close(out);
        return false;
    }
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        // dup2's copies do not inherit O_CLOEXEC, so they survive execv while `in` and `out`
        // close.
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execv(args[0], args.data());
        // _exit leaves the parent's buffered output and exit handlers alone. Start has returned
        // true by then, so a failed execv shows up later as Exited with code 127.
        _exit(127);
    }
    close(in);
    close(out);
    if (m_pid < 0) {
        m_error = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    m_end = End::Running;
    return true;
}

ChildProcess::End ChildProcess::Reap(int flags) {
    if (m_pid <= 0 || m_end != End::Running)
        return m_end;
    int status = 0;
    pid_t r;
    do
        r = waitpid(m_pid, &status, flags);
    while (r < 0 && errno == EINTR);
    // With WNOHANG, 0 means the child is still running, and m_end stays as it was.
    if (r != m_pid)
        return m_end;
    if (WIFEXITED(status)) {
        m_end = End::Exited;
        m_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        m_end = End::Signalled;
        m_code = WTERMSIG(status);
    }
    return m_end;
}

ChildProcess::End ChildProcess::Poll() {
    return Reap(WNOHANG);
}

ChildProcess::End ChildProcess::Wait() {
    return Reap(0);
}

// Only sends the signal; m_end changes at the next Poll or Wait.
void ChildProcess::Kill() {
    if (m_pid > 0 && m_end == End::Running)
        kill(m_pid, SIGKILL);
}

long ChildProcess::ResidentKb() const {
    if (m_pid <= 0 || m_end != End::Running)
        return 0;
    return ResidentMemory::OfProcess(m_pid);
}

}  // namespace fog
