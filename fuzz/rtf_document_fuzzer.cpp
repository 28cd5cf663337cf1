// Feeds arbitrary bytes through the reader into a QTextDocument, pictures included.
#include "platform/documentbuilder.h"

#include <QGuiApplication>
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
    dapplex::rtf::ParseOptions options;
    options.maxCharacters = 100'000;
    dapplex::LoadRtf(std::string_view(reinterpret_cast<const char*>(data), size), &document,
                     options);
    (void)document.toPlainText();
    return 0;
}
