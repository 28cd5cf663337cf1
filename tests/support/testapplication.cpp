#include "tests/support/testapplication.h"

#include <QFont>

namespace dapplex::testing_support {

std::unique_ptr<QApplication> MakeTestApplication(int& argc, char** argv) {
    // Listing the tests at build time happens without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef DAPPLEX_TEST_FONTS
    qputenv("QT_QPA_FONTDIR", DAPPLEX_TEST_FONTS);
    QFont::insertSubstitution(QStringLiteral("Sans Serif"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("monospace"), QStringLiteral("DejaVu Sans Mono"));
#endif
    auto app = std::make_unique<QApplication>(argc, argv);
#ifdef DAPPLEX_TEST_FONTS
    // Debian hints slightly: outlines fit the pixel grid vertically only, so text keeps its
    // natural width.
    QFont font = QApplication::font();
    font.setHintingPreference(QFont::PreferVerticalHinting);
    QApplication::setFont(font);
#endif
    return app;
}

} // namespace dapplex::testing_support
