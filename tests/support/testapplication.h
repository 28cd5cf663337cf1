// The QApplication of a GUI test program.
#pragma once

#include <QApplication>
#include <memory>

namespace dapplex::testing_support {

// Made on the offscreen platform unless QT_QPA_PLATFORM names another, with the faces the layout
// checks are measured in. Qt's offscreen platform on Windows reads its fonts from one folder
// (a Windows build's tests point it at the build's copy of the Debian faces) and, without
// fontconfig, knows neither which face the generic "Sans Serif" and "monospace" are nor how
// strongly to hint: they are set as fontconfig sets them on Debian, so that text measures the
// same on both systems.
std::unique_ptr<QApplication> MakeTestApplication(int& argc, char** argv);

} // namespace dapplex::testing_support
