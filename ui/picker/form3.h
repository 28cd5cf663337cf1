// The color picker: composes a color from three sliders and appends it, as #RRGGBB, to the
// main window's list that CustomColorTarget names.
#pragma once

#include <QDialog>
#include <array>

class QFrame;
class QListWidget;
class QPushButton;
class QShowEvent;

namespace dapplex {

class ChannelSliders;

class Form3 : public QDialog {
    Q_OBJECT

public:
    // The four lists in ColorListId order. The owner is the main window: the picker is its
    // child, so it stays out of the task bar, sits in front of it and goes when it goes.
    using TargetLists = std::array<QListWidget*, 4>;

    Form3(QWidget* owner, const TargetLists& lists);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void Slider_Change(int index);
    void Slider_MouseMove(int index);
    void Command1_Click();
    void PaintPreview();

    QWidget* owner_;                    // main window, shown again on OK
    TargetLists lists_;                 // where OK appends the color
    ChannelSliders* Picture2 = nullptr; // Red, Green and Blue sliders
    QFrame* Picture1 = nullptr;         // preview of the composed color
    QPushButton* Command1 = nullptr;    // OK
    bool loaded_ = false;               // Form_Load has run
};

} // namespace dapplex
