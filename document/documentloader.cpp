#include "document/documentloader.h"

#include "document/displaylimits.h"
#include "document/documentrecorder.h"

#include <QByteArray>
#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace dapplex {

// What a load's thread and the window's thread share. Guarded by mutex, except cancelled.
struct LoadState {
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::deque<StepBatch> batches;
    std::optional<LoadOutcome> outcome; // set once the thread is done
    std::function<void()> notify;       // empty once the loader has let go
    bool announced = false;             // a notification is on its way to the loader's thread

    void Cancel() { cancelled = true; }
    // Hands a batch, or the outcome, to the window's thread.
    void Publish(StepBatch* batch, LoadOutcome* done);
};

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("dapplex::DocumentLoader", text);
}

// ---- The threads still running, for the end of the program

// At its end the program waits at most this long for reading threads still at work.
constexpr auto EndWait = std::chrono::milliseconds(250);

// Whether this thread is a load's: only those are counted.
thread_local bool loadThread = false;

class Threads {
public:
    void Started(const std::shared_ptr<LoadState>& state) {
        const std::lock_guard lock(mutex_);
        ++running_;
        states_.push_back(state);
    }
    void Finished() {
        const std::lock_guard lock(mutex_);
        --running_;
        std::erase_if(states_,
                      [](const std::weak_ptr<LoadState>& state) { return state.expired(); });
        changed_.notify_all();
    }
    void EnterBlockingCall() {
        if (!loadThread) {
            return;
        }
        const std::lock_guard lock(mutex_);
        --running_;
        changed_.notify_all();
    }
    void LeaveBlockingCall() {
        if (!loadThread) {
            return;
        }
        std::unique_lock lock(mutex_);
        // The program is ending around a thread that was stuck in the system: it must touch
        // nothing more, and waits for the end with it.
        while (ending_) {
            changed_.wait(lock);
        }
        ++running_;
    }
    // Cancels every load and waits, a little, for the threads still running.
    void End() {
        std::unique_lock lock(mutex_);
        ending_ = true;
        for (const std::weak_ptr<LoadState>& weak : states_) {
            if (const std::shared_ptr<LoadState> state = weak.lock()) {
                state->Cancel();
            }
        }
        changed_.wait_for(lock, EndWait, [this] { return running_ == 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int running_ = 0; // threads at work, not inside a blocking call
    bool ending_ = false;
    std::vector<std::weak_ptr<LoadState>> states_;
};

// Never destroyed: a thread stuck in a read may outlive every static object.
Threads& RunningThreads() {
    static auto* threads = new Threads;
    return *threads;
}

void EndThreads() {
    RunningThreads().End();
}

DocumentLoader::FileOpener& InstalledOpener() {
    static DocumentLoader::FileOpener opener;
    return opener;
}

// Reads file, up to maxBytes, into one array sized by what the file says it holds.
QByteArray ReadBytes(DocumentFile& file, qint64 maxBytes, const std::atomic<bool>& cancelled,
                     LoadOutcome& outcome) {
    QByteArray bytes;
    if (file.Size() > 0) {
        bytes.reserve(qsizetype(std::min(file.Size(), maxBytes)));
    }
    while (bytes.size() < maxBytes) {
        const qint64 piece = std::min<qint64>(FilePieceBytes, maxBytes - bytes.size());
        const qsizetype had = bytes.size();
        bytes.resize(had + qsizetype(piece));
        const qint64 read = file.Read(bytes.data() + had, piece, cancelled);
        bytes.resize(had + qsizetype(std::max<qint64>(read, 0)));
        if (read < 0) {
            outcome.readError = file.Error();
            return bytes;
        }
        if (read == 0) {
            return bytes;
        }
    }
    // At the limit: whether there is more. A pipe or a device is taken to have more, as asking
    // it could mean waiting for bytes that come late or never.
    char next = 0;
    outcome.cutShort = file.Size() < 0 || file.Read(&next, 1, cancelled) > 0;
    return bytes;
}

// What a load's thread works with; it owns all of it.
struct LoadTask {
    std::shared_ptr<LoadState> state;
    QString path;
    QBrush linkBrush;
    DocumentLoader::FileOpener opener;
};

void Run(const LoadTask& task) {
    LoadState& state = *task.state;
    LoadOutcome outcome;
    const OpenedFile opened = task.opener ? task.opener(task.path) : OpenDocumentFile(task.path);
    if (!opened.file) {
        outcome.failure = opened.error;
        state.Publish(nullptr, &outcome);
        return;
    }
    const QByteArray bytes = ReadBytes(*opened.file, MaxFileBytes, state.cancelled, outcome);
    if (state.cancelled) {
        return;
    }
    if (bytes.isEmpty()) {
        outcome.failure = outcome.readError.isEmpty() ? Tr("The file is empty.")
                                                      : std::exchange(outcome.readError, {});
        state.Publish(nullptr, &outcome);
        return;
    }
    DocumentRecorder recorder(
        task.linkBrush, [&state](StepBatch&& batch) { state.Publish(&batch, nullptr); },
        &state.cancelled);
    rtf::ParseOptions options;
    options.maxCharacters = MaxShownCharacters;
    options.cancelled = &state.cancelled;
    RecordFile(std::string_view(bytes.constData(), std::size_t(bytes.size())), recorder, options,
               outcome);
    state.Publish(nullptr, &outcome);
}

} // namespace

BlockingCall::BlockingCall() {
    RunningThreads().EnterBlockingCall();
}

BlockingCall::~BlockingCall() {
    RunningThreads().LeaveBlockingCall();
}

// Announces what is new unless an announcement is still on its way.
void LoadState::Publish(StepBatch* batch, LoadOutcome* done) {
    const std::lock_guard lock(mutex);
    if (batch != nullptr) {
        batches.push_back(std::move(*batch));
    }
    if (done != nullptr) {
        outcome = std::move(*done);
    }
    if (notify && !std::exchange(announced, true)) {
        notify();
    }
}

DocumentLoader::DocumentLoader(const QString& path, const QBrush& linkBrush,
                               std::function<void()> notify)
    : state_(std::make_shared<LoadState>()) {
    static const bool endsWithTheProgram = [] {
        qAddPostRoutine(&EndThreads);
        return true;
    }();
    Q_UNUSED(endsWithTheProgram);
    state_->notify = std::move(notify);
    RunningThreads().Started(state_);
    // The opener is taken here, on the window's thread, where tests install theirs.
    auto task = std::make_unique<LoadTask>(LoadTask{state_, path, linkBrush, InstalledOpener()});
    std::thread([task = std::move(task)]() mutable {
        loadThread = true;
        Run(*task);
        // What the thread held goes while it still counts as running.
        task.reset();
        RunningThreads().Finished();
    }).detach();
}

DocumentLoader::~DocumentLoader() {
    state_->Cancel();
    const std::lock_guard lock(state_->mutex);
    state_->notify = nullptr;
}

DocumentLoader::FileOpener DocumentLoader::SetFileOpener(FileOpener opener) {
    return std::exchange(InstalledOpener(), std::move(opener));
}

DocumentLoader::Progress DocumentLoader::Take() {
    const std::lock_guard lock(state_->mutex);
    state_->announced = false;
    Progress progress;
    progress.batches = std::move(state_->batches);
    state_->batches.clear();
    progress.outcome = state_->outcome;
    return progress;
}

} // namespace dapplex
