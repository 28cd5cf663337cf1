// A document file that a test holds back: the view's reading thread gets its bytes only once
// the test releases it, and gives up when the load is cancelled. So a load is exactly as slow
// as a test wants it, with no clock involved.
#pragma once

#include "platform/documentloader.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace dapplex::testing_support {

// Installed for its lifetime, in place of every file the view reads.
class HeldFile {
public:
    HeldFile(QByteArray bytes, QString error = {})
        : bytes_(std::move(bytes))
        , error_(std::move(error)) {
        previous_ = DocumentLoader::SetFileReader(
            [this](const QString&, const std::atomic<bool>& cancelled) {
                std::unique_lock lock(mutex_);
                // Cancelling sets a flag and notifies nobody, so look at it now and then.
                while (!released_ && !cancelled.load()) {
                    changed_.wait_for(lock, std::chrono::milliseconds(5));
                }
                sawCancel_ = !released_;
                return FileContent{bytes_, false, error_};
            });
    }
    ~HeldFile() {
        Release();
        DocumentLoader::SetFileReader(std::move(previous_));
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    bool SawCancel() {
        std::lock_guard lock(mutex_);
        return sawCancel_;
    }

private:
    QByteArray bytes_;
    QString error_;
    DocumentLoader::FileReader previous_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    bool sawCancel_ = false;
};

} // namespace dapplex::testing_support
