#include <QImage>
#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

struct IconCase {
    const char* name;
    const char* path;
    int size;
};

void PrintTo(const IconCase& row, std::ostream* out) {
    *out << row.name;
}

// Counts pixels that a title bar would show, so that an empty or fully transparent image fails.
int VisiblePixels(const QImage& image) {
    int visible = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            visible += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        }
    }
    return visible;
}

class WindowIconTest : public testing::TestWithParam<IconCase> {};

TEST_P(WindowIconTest, LoadsAtItsSizeAndIsMostlyOpaque) {
    const QImage image(QString::fromUtf8(GetParam().path));
    ASSERT_FALSE(image.isNull()) << GetParam().path << " is not in the program's resources";
    EXPECT_EQ(image.width(), GetParam().size);
    EXPECT_EQ(image.height(), GetParam().size);
    // The palette covers well over half of its square.
    EXPECT_GT(VisiblePixels(image), GetParam().size * GetParam().size / 2);
}

INSTANTIATE_TEST_SUITE_P(Icons, WindowIconTest,
                         testing::Values(IconCase{"Dapplex16", ":/icons/dapplex-16.png", 16},
                                         IconCase{"Dapplex32", ":/icons/dapplex-32.png", 32},
                                         IconCase{"Dapplex48", ":/icons/dapplex-48.png", 48},
                                         IconCase{"Dapplex64", ":/icons/dapplex-64.png", 64},
                                         IconCase{"Picker16", ":/icons/picker-16.png", 16},
                                         IconCase{"Picker32", ":/icons/picker-32.png", 32},
                                         IconCase{"Picker48", ":/icons/picker-48.png", 48},
                                         IconCase{"Picker64", ":/icons/picker-64.png", 64}),
                         [](const testing::TestParamInfo<IconCase>& info) {
                             return std::string(info.param.name);
                         });

class PickerIconTest : public testing::TestWithParam<int> {};

// The two windows must be told apart in the task switcher, so an alias pointing at the wrong
// drawing is a fault.
TEST_P(PickerIconTest, DiffersFromTheApplicationIcon) {
    const QString size = QString::number(GetParam());
    const QImage application(QStringLiteral(":/icons/dapplex-%1.png").arg(size));
    const QImage picker(QStringLiteral(":/icons/picker-%1.png").arg(size));
    ASSERT_FALSE(application.isNull());
    ASSERT_FALSE(picker.isNull());
    EXPECT_TRUE(application != picker)
        << "picker-" << GetParam() << ".png shows the application icon";
}

INSTANTIATE_TEST_SUITE_P(Sizes, PickerIconTest, testing::Values(16, 32, 48, 64),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Size" + std::to_string(info.param);
                         });

} // namespace
