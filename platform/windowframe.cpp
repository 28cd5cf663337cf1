#include "platform/windowframe.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace dapplex {

namespace {

// Calls its action when the window it watches is first exposed, then goes.
class FirstExposure : public QObject {
public:
    FirstExposure(QWindow* window, std::function<void()> action)
        : QObject(window)
        , action_(std::move(action)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            deleteLater();
            std::exchange(action_, nullptr)();
        }
        return false;
    }

private:
    std::function<void()> action_;
};

} // namespace

void WhenFirstExposed(QWidget& window, std::function<void()> action) {
    window.winId();
    new FirstExposure(window.windowHandle(), std::move(action));
}

} // namespace dapplex
