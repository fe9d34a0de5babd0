#include "analysis/LatestWork.h"
#include "evaluation/mathVell.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <mutex>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

// What the worker threads share with the object: they outlive it when it goes first.
struct TLatestWork::Channel {
    std::mutex mutex;
    TLatestWork* owner = nullptr;
};

TLatestWork::TLatestWork(QObject* parent) : QObject(parent), channel_(std::make_shared<Channel>())
{
    channel_->owner = this;
    // A worker still busy at the end must not keep the program: it is left to the exit.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { Drop(); });
}

TLatestWork::~TLatestWork()
{
    std::lock_guard<std::mutex> lock(channel_->mutex);
    channel_->owner = nullptr;
}

void TLatestWork::Run(Work work)
{
    // The work sees the parameter as it is bound now, whatever the window does meanwhile.
    work = [binding = BoundParameter(), work = std::move(work)] {
        ParameterScope bound(binding);
        return work();
    };
    ++wanted_;
    if (running_)
        waiting_ = std::move(work);
    else
        Start(std::move(work), wanted_);
}

void TLatestWork::Drop()
{
    waiting_.reset();
    handed_ = wanted_;
}

void TLatestWork::Start(Work work, unsigned long generation)
{
    running_ = true;
    std::thread([channel = channel_, work = std::move(work), generation] {
        // Behind the user-interface thread when both want the processor (Linux: per thread).
        setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
        std::function<void()> apply;
        try {
            apply = work();
        } catch (...) {
            apply = nullptr;   // nothing to show; the window says nothing new
        }
        std::lock_guard<std::mutex> lock(channel->mutex);
        if (TLatestWork* owner = channel->owner)
            QMetaObject::invokeMethod(
                owner, [owner, generation, apply] { owner->Finished(generation, apply); },
                Qt::QueuedConnection);
    }).detach();
}

void TLatestWork::Finished(unsigned long generation, const std::function<void()>& apply)
{
    running_ = false;
    if (waiting_) {
        Work next = std::move(*waiting_);
        waiting_.reset();
        Start(std::move(next), wanted_);
        return;
    }
    if (generation == wanted_ && handed_ != wanted_) {
        handed_ = wanted_;
        if (apply)
            apply();
    }
}
