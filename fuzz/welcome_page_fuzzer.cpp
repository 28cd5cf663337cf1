// Feeds arbitrary bytes through the whole path a welcome document takes, as the program does: read,
// recorded and laid out first on a loading thread of its own, then put into a QTextDocument laid
// out at the view's width, a slice at a time, as the window does, on a thread that stands for the
// window's. It reports, as a crash libFuzzer keeps the input of (a slow slice only when the input
// loaded again is as slow: a thread the system took away for a while is no find):
//   - a slice that takes longer than its pieces took on the loading thread, three times over and
//     four times what the whole shipped welcome document takes in the same run more: work the
//     window's thread does that the loading thread did not measure (the allowance is for what
//     the sanitizers' allocator costs the thread that frees: AddressSanitizer's quarantine of
//     freed memory is kept small, below, so that emptying it costs a slice a few milliseconds,
//     not the 40 to 90 its default of 256 MiB does; a release build spends none of it);
//   - a slice that takes longer than SliceRatio times the whole shipped welcome document takes
//     (so that the bound scales with the machine and the build, sanitizers and all);
//   - a document laid out higher than Qt can lay out safely;
//   - memory: the program's heap growing past MemoryBudget while the document loads (and, through
//     libFuzzer's -rss_limit_mb and -malloc_limit_mb, the process's);
//   - and, as a timeout, a load that never ends.
#include "document/activeload.h"
#include "document/displaylimits.h"
#include "document/documentloader.h"
#include "document/filereading.h"
#include "document/pagemetrics.h"
#include "document/workclock.h"

#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QTextDocument>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sanitizer/allocator_interface.h>
#include <thread>
#include <vector>

namespace {

using namespace dapplex;

// A slice may take at most this many times what laying out the whole shipped welcome document
// takes (all its slices): about 40 ms of a release build, where that takes under 3.
constexpr double SliceRatio = 15;

// What the heap may grow by while a document loads: the program's bound of 128 MiB, less what it
// takes without a document.
constexpr std::size_t MemoryBudget = 96u * 1024 * 1024;

// Qt lays a line out for ever past 2^23 pixels; a document is shown to MaxShownHeight and the
// last slice's pieces at most, far short of it.
constexpr double MaxLaidOutHeight = 6'000'000;

// The input of the load under way, served as the document's file.
QByteArray& Input() {
    static QByteArray input;
    return input;
}

class InputFile final : public DocumentFile {
public:
    explicit InputFile(QByteArray bytes)
        : bytes_(std::move(bytes)) {}
    qint64 Size() const override { return bytes_.size(); }
    qint64 Read(char* buffer, qint64 size, const std::atomic<bool>&) override {
        const qint64 count = std::min(size, bytes_.size() - read_);
        std::memcpy(buffer, bytes_.constData() + read_, std::size_t(count));
        read_ += count;
        return count;
    }
    QString Error() const override { return {}; }

private:
    QByteArray bytes_;
    qint64 read_ = 0;
};

PageMetrics WelcomePage() {
    PageMetrics page; // the welcome page's: 400 by 150, the default font
    page.font = QGuiApplication::font();
    return page;
}

struct Loaded {
    double longestSlice = 0; // milliseconds of this thread's work
    double allSlices = 0;
    double worstOverPrice = 0; // milliseconds a slice took past three times its price, at most
    double height = 0;
    std::size_t peakBytes = 0; // the heap's growth at its largest
};

// Loads Input() as the window does and measures each slice.
Loaded LoadHere() {
    const PageMetrics page = WelcomePage();
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    document.setDefaultFont(page.font);
    document.setPageSize(QSizeF(int(page.width), -1));
    const std::size_t before = __sanitizer_get_current_allocated_bytes();
    Loaded loaded;
    {
        ActiveLoad load(QStringLiteral("welcome.rtf"), &document, page,
                        QGuiApplication::palette().link());
        while (!load.IsComplete()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            bool more = true;
            while (more) {
                const std::int64_t began = ThreadWorkNanoseconds();
                more = load.PutNextSlice();
                const double took = double(ThreadWorkNanoseconds() - began) / 1e6;
                loaded.longestSlice = std::max(loaded.longestSlice, took);
                loaded.allSlices += took;
                const double price = double(load.LastSliceCost()) / 1e3;
                loaded.worstOverPrice = std::max(loaded.worstOverPrice, took - 3 * price);
                const std::size_t now = __sanitizer_get_current_allocated_bytes();
                loaded.peakBytes = std::max(loaded.peakBytes, now - std::min(now, before));
            }
        }
        loaded.height = document.documentLayout()->documentSize().height();
    }
    return loaded;
}

// What the window's thread has done before the welcome page comes: drawn text in its font.
void DrawWindow() {
    QTextDocument window;
    window.setDefaultFont(WelcomePage().font);
    window.setPlainText(QStringLiteral("Dapplex"));
    window.documentLayout()->documentSize();
}

// Loads Input() on a thread of its own, as the window's thread loads the welcome page: the first
// document it shows. Qt keeps the fonts it makes for a thread, and past 256 of them cleans them up
// whenever it makes another; in one thread, every input would find the fonts of those before it.
// A thread of the system's, which Qt adopts, rather than a QThread: a QThread's wait() returns
// before the thread has ended, while GLib still holds the memory it keeps for the thread (for
// its slice allocator and its event loop, 2 KiB), and libFuzzer's look for leaks then found it
// held by no one. An adopted thread runs no GLib event loop, and so has none of that memory.
Loaded Load() {
    Loaded loaded;
    std::thread window([&loaded] {
        DrawWindow();
        loaded = LoadHere();
    });
    window.join();
    // The loading thread has ended too, and Qt has let go of what it kept for it, before
    // libFuzzer looks for leaks.
    DocumentLoader::WaitForFinishedThreads();
    return loaded;
}

// What the shipped welcome document takes, all its slices, in this run.
double& Shipped() {
    static double shipped = 0;
    return shipped;
}

} // namespace

// AddressSanitizer's defaults for this target (ASAN_OPTIONS still overrides them): whichever
// thread pushes the quarantine of freed memory past its size empties a tenth of it, and gives
// memory back to the system as it goes.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16:allocator_release_to_os_interval_ms=-1";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    DocumentLoader::SetFileOpener([](const QString&) {
        return OpenedFile{std::make_unique<InputFile>(Input()), {}};
    });
    QFile welcome(QStringLiteral(DAPPLEX_WELCOME_DOCUMENT));
    if (!welcome.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the shipped welcome document\n");
        std::abort();
    }
    Input() = welcome.readAll();
    // The shipped document, loaded a few times on one thread: the fonts it uses are made by the
    // first.
    std::vector<double> times;
    std::thread window([&times] {
        DrawWindow();
        for (int run = 0; run < 9; ++run) {
            times.push_back(LoadHere().allSlices);
        }
    });
    window.join();
    std::sort(times.begin(), times.end());
    Shipped() = std::max(times[times.size() / 2], 0.1);
    std::fprintf(stderr,
                 "welcome page fuzzer: the shipped document takes %.2f ms; a slice may take "
                 "%.1f ms, and three times its price and %.2f ms more\n",
                 Shipped(), SliceRatio * Shipped(), 4 * Shipped());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input() = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    Loaded loaded = Load();
    const auto slow = [](const Loaded& load) {
        return load.longestSlice > SliceRatio * Shipped() || load.worstOverPrice > 4 * Shipped();
    };
    if (slow(loaded)) {
        // A slice the system took the thread away from is no find: loaded again, slowness that
        // is the input's own shows again.
        const Loaded again = Load();
        loaded.longestSlice = std::min(loaded.longestSlice, again.longestSlice);
        loaded.worstOverPrice = std::min(loaded.worstOverPrice, again.worstOverPrice);
    }
    if (loaded.longestSlice > SliceRatio * Shipped()) {
        std::fprintf(stderr, "a slice took %.1f ms (at most %.1f)\n", loaded.longestSlice,
                     SliceRatio * Shipped());
        std::abort();
    }
    if (loaded.worstOverPrice > 4 * Shipped()) {
        std::fprintf(stderr,
                     "a slice took %.1f ms more than three times what its pieces were priced\n",
                     loaded.worstOverPrice);
        std::abort();
    }
    if (loaded.height > MaxLaidOutHeight) {
        std::fprintf(stderr, "the document was laid out %.0f pixels high\n", loaded.height);
        std::abort();
    }
    if (loaded.peakBytes > MemoryBudget) {
        std::fprintf(stderr, "loading took %zu MiB of the heap\n", loaded.peakBytes >> 20);
        std::abort();
    }
    return 0;
}
