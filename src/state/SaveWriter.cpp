/*
 * Runs queued writes one after another on a background thread and hands the results to whichever
 * thread calls Deliver or Flush. A job moves from m_queue through WriteNow to m_undelivered, and
 * m_writing covers the time it is in neither. The first Submit starts the thread; Stop lets it
 * empty the queue and joins it.
 */
#include "state/SaveWriter.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace fog {

SaveWriter::SaveWriter(Write write) : m_write(std::move(write)) {}

SaveWriter::~SaveWriter() {
    Stop();
}

void SaveWriter::Submit(std::string path, std::string bytes, Done done) {
    std::unique_lock lock(m_mutex);
    // The thread may be gone, so the job is written here, with the lock released during the write.
    if (m_stopped) {
        Job job{std::move(path), std::move(bytes), std::move(done)};
        lock.unlock();
        Finished finished = WriteNow(job);
        lock.lock();
        m_undelivered.push_back(std::move(finished));
        return;
    }
    // A newer save takes over a waiting one's place, and the older Done is dropped uncalled. Saves
    // 2 and 3 to one path, made while save 1 is being written, thus cost one more write, of save
    // 3.
    const auto waiting = std::find_if(m_queue.begin(), m_queue.end(),
                                      [&](const Job& job) { return job.path == path; });
    if (waiting != m_queue.end()) {
        waiting->bytes = std::move(bytes);
        waiting->done = std::move(done);
    } else {
        m_queue.push_back({std::move(path), std::move(bytes), std::move(done)});
    }
    if (!m_thread.joinable())
        m_thread = std::thread(&SaveWriter::Run, this);
    m_queued.notify_one();
}

void SaveWriter::Deliver() {
    std::vector<Finished> finished;
    {
        std::lock_guard lock(m_mutex);
        finished.swap(m_undelivered);
    }
    // Outside the lock: a Done may queue the next save.
    for (Finished& f : finished) {
        if (f.done)
            f.done(f.ok, f.error);
    }
}

void SaveWriter::Wait() {
    std::unique_lock lock(m_mutex);
    // An empty queue is not enough: the job being written has already left it.
    m_finished.wait(lock, [this] { return m_queue.empty() && !m_writing; });
}

void SaveWriter::Flush() {
    Wait();
    Deliver();
}

void SaveWriter::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_queued.notify_one();
    // False if no job ever started the thread, or if an earlier Stop joined it.
    if (m_thread.joinable())
        m_thread.join();
}

void SaveWriter::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_queued.wait(lock, [this] { return m_stopped || !m_queue.empty(); });
        // Empty here means stopped; with jobs left, a stop goes on writing them first.
        if (m_queue.empty())
            return;
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        m_writing = true;
        lock.unlock();
        Finished finished = WriteNow(job);
        lock.lock();
        m_writing = false;
        m_undelivered.push_back(std::move(finished));
        m_finished.notify_all();
    }
}

SaveWriter::Finished SaveWriter::WriteNow(Job& job) {
    Finished finished{std::move(job.done), false, {}};
    // An exception that left the thread's function would end the process, so it becomes a failed
    // result.
    try {
        finished.ok = m_write(job.path, job.bytes, &finished.error);
    } catch (const std::exception& e) {
        finished.ok = false;
        finished.error = e.what();
    }
    return finished;
}

}  // namespace fog
