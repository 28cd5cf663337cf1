// Feeds arbitrary bytes through the whole path a welcome document takes, as the view's reading
// thread and the window's thread do: recorded into batches of steps (as RTF, or as text when
// they are not), then put into a QTextDocument in the smallest slices, so that every step ends
// one, pictures included.
#include "document/documentbuilder.h"
#include "document/documentrecorder.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QTextDocument document;
    dapplex::DocumentBuilder builder(&document);
    dapplex::DocumentRecorder recorder(QGuiApplication::palette().link(),
                                       [&builder](dapplex::StepBatch&& batch) {
                                           builder.TakeFormats(batch);
                                           std::size_t next = 0;
                                           bool done = false;
                                           while (!done) {
                                               dapplex::DocumentBuilder::Slice slice;
                                               slice.cost = 1;
                                               done = builder.Apply(batch, next, slice);
                                           }
                                       });
    dapplex::rtf::ParseOptions options;
    options.maxCharacters = 100'000;
    dapplex::LoadOutcome outcome;
    dapplex::RecordFile(std::string_view(reinterpret_cast<const char*>(data), size), recorder,
                        options, outcome);
    (void)document.toPlainText();
    return 0;
}
