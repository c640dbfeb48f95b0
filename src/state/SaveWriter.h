#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace fog {

// Writes files on a thread of its own, so that a frame that saves never waits for the disk.
// The bytes are made on the caller's thread and handed over whole; the writes run one at a
// time, in the order they were queued. What follows a write (a log line, telling the player)
// runs on the caller's thread again, in Deliver or Flush, and only once the write finished.
class SaveWriter {
public:
    // The write itself: false with `error` set when it failed.
    using Write =
        std::function<bool(const std::string& path, std::string_view bytes, std::string* error)>;
    // What to do once a write finished, with how it went.
    using Done = std::function<void(bool ok, const std::string& error)>;

    explicit SaveWriter(Write write);
    // Stop()s; a Done not yet delivered is dropped.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Queues a write and returns at once. A write of the same path still waiting is replaced
    // by this one, its Done with it (a newer save supersedes an older one, and keeps its place
    // in the queue); one already begun finishes first, so one path is written in order.
    void Submit(std::string path, std::string bytes, Done done);
    // Runs the Done of every write finished so far, in the order they finished.
    void Deliver();
    // Waits until every write queued so far has finished; delivers nothing.
    void Wait();
    // Wait(), then Deliver().
    void Flush();
    // Finishes the writes queued and joins the thread. Later writes run on the caller's
    // thread inside Submit (the process is ending); their Done still waits for Deliver.
    void Stop();

private:
    struct Job {
        std::string path;
        std::string bytes;
        Done done;
    };
    struct Finished {
        Done done;
        bool ok = false;
        std::string error;
    };

    void Run();
    Finished WriteNow(Job& job);

    Write m_write;
    std::mutex m_mutex;
    std::condition_variable m_queued;    // a job was queued, or the thread is to stop
    std::condition_variable m_finished;  // a job finished
    std::deque<Job> m_queue;
    std::vector<Finished> m_undelivered;
    bool m_writing = false;
    bool m_stopped = false;
    std::thread m_thread;  // started by the first Submit
};

}  // namespace fog
