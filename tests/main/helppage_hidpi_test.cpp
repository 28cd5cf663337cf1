// The help page on a screen of double pixel density: the picture must reach the screen in its
// own sharp pixels, not the plain picture blown up.
#include "tests/support/testapplication.h"
#include "ui/main/form1.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace dapplex {
namespace {

TEST(HelpPageDoubleDensityTest, Image1ShowsTheSharpPictureAtItsUsualSize) {
    ASSERT_DOUBLE_EQ(qApp->devicePixelRatio(), 2.0);
    Form1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The help page is built when its tab is first shown, as a user reaches it.
    form.findChild<QTabWidget*>("TabStrip1")->setCurrentIndex(2);
    auto* image = form.Page(2)->findChild<QLabel*>("Image1");
    ASSERT_NE(image, nullptr);

    EXPECT_EQ(image->size(), QSize(350, 208));
    const QPixmap picture = image->pixmap();
    EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), 2.0);
    EXPECT_EQ(picture.size(), QSize(700, 416));

    // What the label paints, pixel for pixel, is the stored double-density picture.
    const QImage shown = image->grab().toImage();
    EXPECT_EQ(shown.size(), QSize(700, 416));
    EXPECT_TRUE(shown.convertToFormat(QImage::Format_RGB32) ==
                QImage(":/help/generator@2x.png").convertToFormat(QImage::Format_RGB32));
}

} // namespace
} // namespace dapplex

// The scale must be set before the application meets its screen, so this test has a main of
// its own.
int main(int argc, char* argv[]) {
    qputenv("QT_SCALE_FACTOR", "2");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    const auto app = dapplex::testing_support::MakeTestApplication(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
