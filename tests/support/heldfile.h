// A document file that a test holds back: the view's reading thread gets its bytes only once
// the test releases it, and gives up when the load is cancelled (unless the file is stuck, as a
// stalled device is, and only a release lets the read return). So a load is exactly as slow as
// a test wants it, with no clock involved. The reading thread shares what it reads with the
// test, so either may end first.
#pragma once

#include "document/documentloader.h"
#include "document/filereading.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

namespace dapplex::testing_support {

// Installed for its lifetime, in place of every file the view reads.
class HeldFile {
public:
    enum class Cancel { Heard, Ignored };

    explicit HeldFile(QByteArray bytes, QString error = {}, Cancel cancel = Cancel::Heard)
        : held_(std::make_shared<Held>()) {
        held_->bytes = std::move(bytes);
        held_->error = std::move(error);
        held_->hearsCancel = cancel == Cancel::Heard;
        previous_ = DocumentLoader::SetFileOpener([held = held_](const QString&) {
            return OpenedFile{std::make_unique<File>(held), {}};
        });
    }
    ~HeldFile() {
        Release();
        DocumentLoader::SetFileOpener(std::move(previous_));
    }
    void Release() {
        const std::lock_guard lock(held_->mutex);
        held_->released = true;
        held_->changed.notify_all();
    }
    // Lets reads have the first count bytes, and holds the rest back.
    void ReleaseFirst(qint64 count) {
        const std::lock_guard lock(held_->mutex);
        held_->releasedBytes = count;
        held_->changed.notify_all();
    }
    // Whether a read gave up because its load was cancelled.
    bool SawCancel() const {
        const std::lock_guard lock(held_->mutex);
        return held_->sawCancel;
    }
    // Whether a read waits for the release.
    bool Waiting() const {
        const std::lock_guard lock(held_->mutex);
        return held_->waiting;
    }

private:
    struct Held {
        mutable std::mutex mutex;
        std::condition_variable changed;
        QByteArray bytes;
        QString error;
        bool hearsCancel = true;
        bool released = false;
        qint64 releasedBytes = 0; // before the whole file is
        bool sawCancel = false;
        bool waiting = false;
    };

    class File final : public DocumentFile {
    public:
        explicit File(std::shared_ptr<Held> held)
            : held_(std::move(held)) {}
        qint64 Size() const override { return -1; }
        qint64 Read(char* buffer, qint64 size, const std::atomic<bool>& cancelled) override {
            std::unique_lock lock(held_->mutex);
            // Cancelling sets a flag and notifies nobody, so look at it now and then.
            const auto released = [this] {
                return held_->released || offset_ < held_->releasedBytes;
            };
            held_->waiting = true;
            while (!released() && !(held_->hearsCancel && cancelled.load())) {
                held_->changed.wait_for(lock, std::chrono::milliseconds(5));
            }
            held_->waiting = false;
            if (!released()) {
                held_->sawCancel = true;
                return 0;
            }
            const qint64 end = held_->released
                                   ? held_->bytes.size()
                                   : std::min<qint64>(held_->releasedBytes, held_->bytes.size());
            const qint64 count = std::min<qint64>(size, end - offset_);
            if (count == 0) {
                return held_->error.isEmpty() ? 0 : -1;
            }
            std::memcpy(buffer, held_->bytes.constData() + offset_, std::size_t(count));
            offset_ += count;
            return count;
        }
        QString Error() const override { return held_->error; }

    private:
        std::shared_ptr<Held> held_;
        qint64 offset_ = 0;
    };

    std::shared_ptr<Held> held_;
    DocumentLoader::FileOpener previous_;
};

} // namespace dapplex::testing_support
