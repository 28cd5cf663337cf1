// Loads the same content as RTF (through our reader) and as HTML (through
// QTextDocument::setHtml) into a QTextDocument, at 1 MB and 10 MB, and prints how the two
// compare, how each grows with size, and the peak heap of an RTF load against the finished
// document's own heap.
//
// Usage: rtf_load_bench DOCUMENTS_DIR [benchmark options]; the folder holds doc-1mb.rtf,
// doc-1mb.html, doc-10mb.rtf and doc-10mb.html (bench/rtf/make_documents.py writes them).
#include "tests/support/wholedocument.h"

#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTextDocument>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <malloc.h>
#include <map>
#include <string>

namespace {

std::string g_folder;

QByteArray Read(const std::string& name) {
    QFile file(QString::fromStdString(g_folder + "/" + name));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s/%s\n", g_folder.c_str(), name.c_str());
        std::exit(2);
    }
    // In one allocation of the file's size, so that the peak below counts only its bytes.
    QByteArray bytes(qsizetype(file.size()), Qt::Uninitialized);
    bytes.truncate(qsizetype(std::max<qint64>(file.read(bytes.data(), bytes.size()), 0)));
    return bytes;
}

void LoadRtf(const QByteArray& bytes, QTextDocument& document) {
    dapplex::testing_support::BuildWholeDocument(
        std::string_view(bytes.constData(), std::size_t(bytes.size())), &document,
        std::numeric_limits<std::size_t>::max());
}

void LoadHtml(const QByteArray& bytes, QTextDocument& document) {
    document.setUndoRedoEnabled(false);
    document.setHtml(QString::fromUtf8(bytes));
}

template <void (*Load)(const QByteArray&, QTextDocument&)>
void BM_Load(benchmark::State& state, const std::string& name) {
    const QByteArray bytes = Read(name);
    for (auto _ : state) {
        QTextDocument document;
        Load(bytes, document);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Keeps each run's time per iteration to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                seconds[run.benchmark_name()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

// Heap bytes in use and their peak, counted by the allocation functions below.
std::atomic<long long> g_heapBytes{0};
std::atomic<long long> g_heapPeak{0};

void Measure(long long delta) {
    const long long now = g_heapBytes.fetch_add(delta, std::memory_order_relaxed) + delta;
    long long peak = g_heapPeak.load(std::memory_order_relaxed);
    while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now)) {
    }
}

// Peak heap while loading, and the finished document's own heap, both above what was in use
// before the file was read; the file's bytes are freed before the document is measured.
void MeasureMemory(const std::string& name) {
    const long long start = g_heapBytes.load();
    QByteArray bytes = Read(name);
    const long long fileBytes = bytes.size();
    g_heapPeak.store(g_heapBytes.load());
    auto* document = new QTextDocument;
    LoadRtf(bytes, *document);
    const long long peak = g_heapPeak.load() - start;
    bytes = QByteArray();
    const long long footprint = g_heapBytes.load() - start;
    delete document;
    const long long allowed = footprint + 2 * fileBytes;
    std::printf("%s: peak while loading %.1f MiB; document %.1f MiB + 2 x file %.1f MiB = "
                "%.1f MiB allowed -> %s\n",
                name.c_str(), peak / 1048576.0, footprint / 1048576.0, fileBytes / 1048576.0,
                allowed / 1048576.0, peak <= allowed ? "within" : "OVER");
}

} // namespace

// The process's allocation functions, counting on the way to glibc's own.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);

void* malloc(std::size_t size) {
    void* p = __libc_malloc(size);
    if (p != nullptr) {
        Measure((long long)malloc_usable_size(p));
    }
    return p;
}
void* calloc(std::size_t count, std::size_t size) {
    void* p = __libc_calloc(count, size);
    if (p != nullptr) {
        Measure((long long)malloc_usable_size(p));
    }
    return p;
}
void* realloc(void* pointer, std::size_t size) {
    const long long before = pointer != nullptr ? (long long)malloc_usable_size(pointer) : 0;
    void* p = __libc_realloc(pointer, size);
    if (p != nullptr) {
        Measure((long long)malloc_usable_size(p) - before);
    } else if (size == 0) {
        Measure(-before);
    }
    return p;
}
void* memalign(std::size_t alignment, std::size_t size) {
    void* p = __libc_memalign(alignment, size);
    if (p != nullptr) {
        Measure((long long)malloc_usable_size(p));
    }
    return p;
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    void* p = memalign(alignment, size);
    if (p == nullptr) {
        return ENOMEM;
    }
    *out = p;
    return 0;
}
void free(void* pointer) {
    if (pointer != nullptr) {
        Measure(-(long long)malloc_usable_size(pointer));
    }
    __libc_free(pointer);
}
}

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s DOCUMENTS_DIR [benchmark options]\n", argv[0]);
        return 2;
    }
    g_folder = argv[1];
    argv[1] = argv[0];
    --argc;
    ++argv;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    for (const char* size : {"1mb", "10mb"}) {
        const std::string rtf = std::string("doc-") + size + ".rtf";
        const std::string html = std::string("doc-") + size + ".html";
        benchmark::RegisterBenchmark((std::string("RtfLoad/") + size).c_str(), BM_Load<&LoadRtf>,
                                     rtf)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("HtmlLoad/") + size).c_str(), BM_Load<&LoadHtml>,
                                     html)
            ->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto& s = reporter.seconds;
    for (const char* size : {"1mb", "10mb"}) {
        const std::string r = std::string("RtfLoad/") + size;
        const std::string h = std::string("HtmlLoad/") + size;
        if (s.count(r) && s.count(h)) {
            std::printf("%s: RTF load / HTML load = %.2f (goal <= 1.0)\n", size, s[r] / s[h]);
        }
    }
    if (s.count("RtfLoad/1mb") && s.count("RtfLoad/10mb")) {
        std::printf("RTF load 10 MB / 1 MB = %.2f (goal <= 11)\n",
                    s["RtfLoad/10mb"] / s["RtfLoad/1mb"]);
    }
    if (s.count("HtmlLoad/1mb") && s.count("HtmlLoad/10mb")) {
        std::printf("HTML load 10 MB / 1 MB = %.2f\n", s["HtmlLoad/10mb"] / s["HtmlLoad/1mb"]);
    }
    MeasureMemory("doc-1mb.rtf");
    MeasureMemory("doc-10mb.rtf");
    benchmark::Shutdown();
    return 0;
}
