// The color lists' longest entry reads in full where the style's margins beside it would leave
// too little room: under Windows, a list of the layout's width cuts "Custom Color" short to
// "Custom Co..." with Qt's own drawing.
#include "ui/main/colorlistbox.h"

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace dapplex {
namespace {

const QString Longest = QStringLiteral("Custom Color");

// The smallest rectangle holding every pixel of image that differs from its first pixel.
QRect Ink(const QImage& image) {
    const QRgb paper = image.pixel(0, 0);
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != paper)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

class WholeEntryTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = QApplication::style()->name();
        ASSERT_NE(QApplication::setStyle(QStringLiteral("Windows")), nullptr);
    }
    void TearDown() override { QApplication::setStyle(previous_); }

    // The last entry, scrolled into view, as a list of the given width draws it.
    QImage LastRow(int width) {
        ColorListBox list;
        QFont face = list.font();
        face.setPointSizeF(8.0); // the main window's size
        list.setFont(face);
        list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list.addItems({QStringLiteral("Red"), QStringLiteral("Orange"), QStringLiteral("Yellow"),
                       QStringLiteral("Blue"), QStringLiteral("Purple"), Longest});
        list.SetLayoutGeometry(QRect(0, 0, width, 56));
        list.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
        list.scrollToBottom();
        const QRect row = list.visualRect(list.model()->index(list.count() - 1, 0));
        return list.viewport()->grab(row).toImage();
    }

    QString previous_;
};

TEST_F(WholeEntryTest, LongestEntryIsDrawnInFullInTheLayoutsWidth) {
    // Wide enough for the style's own margins, the entry is drawn as Qt draws it.
    const QImage roomy = LastRow(200);
    const QImage layout = LastRow(97);
    const QRect whole = Ink(roomy);
    const QRect drawn = Ink(layout);
    ASSERT_FALSE(whole.isEmpty());
    ASSERT_FALSE(drawn.isEmpty());
    // Cut short, the ink would end early in an ellipsis.
    EXPECT_EQ(drawn.size(), whole.size());
    EXPECT_EQ(layout.copy(drawn), roomy.copy(whole));
    // And a pixel clear of the row's ends, where the list's frame and scroll bar begin.
    EXPECT_GE(drawn.left(), 1);
    EXPECT_LE(drawn.right(), layout.width() - 2);
}

} // namespace
} // namespace dapplex
