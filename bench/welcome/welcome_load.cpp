// Starts the main window as the program does and reports, for the welcome document beside this
// program: how long until the window is exposed, how long until the document is complete, and
// the longest the window's thread went without answering while the document was loading (the
// longest gap between ticks of a 1 ms timer), which is how long a key press could have waited.
//
// Usage: welcome_load (with "Welcome to the Dapplex!.rtf" beside it; bench/welcome/run.sh puts
// each document there). Prints "exposed_ms=N complete_ms=N longest_stall_ms=N"; a document that
// is not complete within a minute (one that never arrives) gives complete_ms=-1.
#include "document/richtextview.h"
#include "ui/main/form1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>

namespace {

// A document that takes longer than this is reported as never complete.
constexpr int GiveUpMilliseconds = 60'000;

} // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dapplex"));

    qint64 exposed = -1;
    qint64 complete = -1;
    qint64 lastTick = -1;
    qint64 longestStall = 0;
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = sinceStart.elapsed();
        if (lastTick >= 0)
            longestStall = std::max(longestStall, now - lastTick);
        lastTick = now;
        if (exposed < 0 && QApplication::topLevelWindows().size() > 0) {
            for (QWindow* window : QApplication::topLevelWindows())
                if (window->isExposed())
                    exposed = now;
        }
    });

    dapplex::Form1 form1;
    auto* view = form1.findChild<dapplex::RichTextView*>(QStringLiteral("RTBox"));
    QObject::connect(view, &dapplex::RichTextView::documentLoaded, [&] {
        complete = sinceStart.elapsed();
        // A little more, to see the layout that follows the last part.
        QTimer::singleShot(200, &app, &QApplication::quit);
    });
    QTimer::singleShot(GiveUpMilliseconds, &app, &QApplication::quit);
    ticks.start();
    form1.show();
    QApplication::exec();
    std::printf("exposed_ms=%lld complete_ms=%lld longest_stall_ms=%lld\n", exposed, complete,
                longestStall);
    return complete >= 0 ? 0 : 1;
}
