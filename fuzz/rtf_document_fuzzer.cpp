// Feeds arbitrary bytes through the whole path a welcome document takes, as the view's reading
// thread and the window's thread do: recorded into parts (as RTF, or as text when they are not),
// then put into a QTextDocument step by step, pictures included.
#include "platform/documentbuilder.h"
#include "platform/documentrecorder.h"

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
                                       [&builder](dapplex::DocumentPart&& part) {
                                           std::size_t next = 0;
                                           builder.Apply(part, next);
                                       });
    dapplex::rtf::ParseOptions options;
    options.maxCharacters = 100'000;
    dapplex::RecordFile(std::string_view(reinterpret_cast<const char*>(data), size), recorder,
                        options);
    (void)document.toPlainText();
    return 0;
}
