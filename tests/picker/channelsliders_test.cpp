#include "ui/picker/channelsliders.h"

#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace dapplex {
namespace {

TEST(ChannelSlidersTest, SetValuesNotifiesOnceWithAllThree) {
    ChannelSliders sliders;
    QSignalSpy values(&sliders, &ChannelSliders::valueChanged);

    sliders.setValues(255, 127, 0);

    ASSERT_EQ(values.count(), 1);
    EXPECT_EQ(values.at(0), (QVariantList{255, 127, 0}));
    EXPECT_EQ(sliders.values(), (ChannelValues{255, 127, 0}));
}

TEST(ChannelSlidersTest, SetValuesToTheSameValuesStaysQuiet) {
    ChannelSliders sliders;
    sliders.setValues(1, 2, 3);
    QSignalSpy values(&sliders, &ChannelSliders::valueChanged);

    sliders.setValues(1, 2, 3);

    EXPECT_EQ(values.count(), 0);
}

TEST(ChannelSlidersTest, OneSliderChangeReportsItsIndexAndTheThreeValues) {
    ChannelSliders sliders;
    sliders.setValues(10, 20, 30);
    QSignalSpy change(&sliders, &ChannelSliders::sliderChange);
    QSignalSpy values(&sliders, &ChannelSliders::valueChanged);

    sliders.Slider(1)->setValue(99);

    ASSERT_EQ(change.count(), 1);
    EXPECT_EQ(change.at(0).at(0).toInt(), 1);
    ASSERT_EQ(values.count(), 1);
    EXPECT_EQ(values.at(0), (QVariantList{10, 99, 30}));
}

TEST(ChannelSlidersTest, MouseMoveOverASliderReportsWithoutChangingIt) {
    ChannelSliders sliders;
    sliders.show();
    sliders.setValues(5, 6, 7);
    QSignalSpy move(&sliders, &ChannelSliders::sliderMouseMove);
    QSignalSpy change(&sliders, &ChannelSliders::sliderChange);
    QSignalSpy values(&sliders, &ChannelSliders::valueChanged);

    QTest::mouseMove(sliders.Slider(2), QPoint(30, 10));

    ASSERT_EQ(move.count(), 1);
    EXPECT_EQ(move.at(0).at(0).toInt(), 2);
    EXPECT_EQ(change.count(), 0);
    ASSERT_EQ(values.count(), 1);
    EXPECT_EQ(values.at(0), (QVariantList{5, 6, 7}));
}

TEST(ChannelSlidersTest, OutOfRangeIndexGivesNoSlider) {
    ChannelSliders sliders;
    EXPECT_EQ(sliders.Slider(-1), nullptr);
    EXPECT_EQ(sliders.Slider(3), nullptr);
    EXPECT_EQ(sliders.Label(3), nullptr);
}

} // namespace
} // namespace dapplex
