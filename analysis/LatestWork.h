#pragma once
// Work of a tool window beside the user-interface thread, so that a drawing never waits for it.
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

// Runs one piece of work at a time on a thread of its own. Work asked for while one runs waits,
// and newer work replaces waiting work; a result is handed back only when no newer work was
// asked for meanwhile. The work must not touch widgets; the evaluator's LastError it sees is
// the worker thread's own, the parameter it sees is the one bound when Run was called.
class TLatestWork : public QObject {
    Q_OBJECT
public:
    // Work returns what to do with its result on this object's thread.
    using Work = std::function<std::function<void()>()>;

    explicit TLatestWork(QObject* parent = nullptr);
    ~TLatestWork() override;

    void Run(Work work);
    // Nothing asked for so far is handed back.
    void Drop();
    // Work was asked for whose result has not come back yet.
    bool Busy() const { return wanted_ != handed_; }

private:
    struct Channel;
    void Start(Work work, unsigned long generation);
    void Finished(unsigned long generation, const std::function<void()>& apply);

    std::shared_ptr<Channel> channel_;
    unsigned long wanted_ = 0;    // the newest work asked for
    unsigned long handed_ = 0;    // the newest whose result is handed back or dropped
    bool running_ = false;
    std::optional<Work> waiting_;
};
