// The picker's red, green and blue sliders with their captions, offered as one color value.
#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QSlider;

namespace dapplex {

struct ChannelValues {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const ChannelValues&, const ChannelValues&) = default;
};

class ChannelSliders : public QWidget {
    Q_OBJECT

public:
    static constexpr int ChannelCount = 3;

    explicit ChannelSliders(QWidget* parent = nullptr);

    ChannelValues values() const;
    // Moves all three sliders at once and notifies once, not once per slider.
    void setValues(int red, int green, int blue);

    QSlider* Slider(int index) const;
    QLabel* Label(int index) const;

Q_SIGNALS:
    // One slider's value changed, while it is dragged as well as when it is released.
    void sliderChange(int index);
    // The pointer moved over a slider, with or without a button held.
    void sliderMouseMove(int index);
    // After either of the two above: the three values as they stand.
    void valueChanged(int red, int green, int blue);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void NotifyChange(int index);
    void ShowDragTip(int index, int value);

    std::array<QSlider*, ChannelCount> sliders_{};
    std::array<QLabel*, ChannelCount> labels_{};
    bool settingValues_ = false;
};

} // namespace dapplex
