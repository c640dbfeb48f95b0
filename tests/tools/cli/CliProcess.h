#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace fog::testing {

// The real fogtalk-cli as a child process: commands go to its stdin, its stdout and stderr
// are read back together. Used by the end-to-end scripts and the restart test.
class CliProcess {
public:
    explicit CliProcess(const std::vector<std::string>& args) {
        signal(SIGPIPE, SIG_IGN);
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            dup2(out[1], STDERR_FILENO);
            close(in[0]);
            close(in[1]);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv;
            std::string exe = FOGTALK_CLI_EXE;
            argv.push_back(exe.data());
            std::vector<std::string> copy = args;
            for (auto& a : copy)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }

    ~CliProcess() {
        if (m_pid > 0 && !m_reaped)
            Kill();
        CloseInput();
        if (m_out >= 0)
            close(m_out);
    }

    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    bool Started() const { return m_pid > 0; }

    // Commands must fit the pipe (64 KiB) since nothing reads the output meanwhile.
    void Write(const std::string& text) {
        std::size_t done = 0;
        while (m_in >= 0 && done < text.size()) {
            const ssize_t n = write(m_in, text.data() + done, text.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
    }

    void CloseInput() {
        if (m_in >= 0)
            close(m_in);
        m_in = -1;
    }

    // Reads until the output holds `marker` `count` times (true) or the output ends or time
    // runs out.
    bool ReadUntil(const std::string& marker, int timeoutMs, std::size_t count = 1) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Count(marker) < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0 || !ReadSome(static_cast<int>(left)))
                return false;
        }
        return true;
    }

    // Reads for a while (or until the output ends).
    void ReadFor(int milliseconds) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0 || !ReadSome(static_cast<int>(left)))
                return;
        }
    }

    // Reads everything until the process ends and returns its exit code (-1: killed).
    int Wait() {
        CloseInput();
        while (ReadSome(60000)) {
        }
        return Reap();
    }

    void Kill() {
        if (m_pid > 0 && !m_reaped)
            kill(m_pid, SIGKILL);
        // Whatever it wrote before it died is still in the pipe.
        while (ReadSome(2000)) {
        }
        Reap();
    }

    const std::string& Output() const { return m_output; }

    std::size_t Count(const std::string& what) const {
        std::size_t n = 0;
        for (auto p = m_output.find(what); p != std::string::npos; p = m_output.find(what, p + 1))
            ++n;
        return n;
    }

private:
    // False at the end of the output or when nothing came in time.
    bool ReadSome(int timeoutMs) {
        if (m_out < 0)
            return false;
        pollfd p{m_out, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0)
            return false;
        char buf[8192];
        const ssize_t n = read(m_out, buf, sizeof buf);
        if (n <= 0) {
            close(m_out);
            m_out = -1;
            return false;
        }
        m_output.append(buf, static_cast<std::size_t>(n));
        return true;
    }

    int Reap() {
        if (m_pid <= 0 || m_reaped)
            return m_exitCode;
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_reaped = true;
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return m_exitCode;
    }

    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    bool m_reaped = false;
    int m_exitCode = -1;
    std::string m_output;
};

}  // namespace fog::testing
