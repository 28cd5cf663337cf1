// The help page, Picture1(2): a picture of the generator page with red question marks over it;
// a click on one puts its help text into Info beside the picture.
#pragma once

#include <QFont>
#include <QWidget>
#include <string_view>

class QLabel;
class QPushButton;

namespace dapplex {

class HelpMark;

class HelpPage : public QWidget {
    Q_OBJECT

public:
    explicit HelpPage(QWidget* parent);

private:
    HelpMark* CreateMark(const char* name, int left, int top, const QString& subject,
                         void (HelpPage::*handler)());
    QLabel* CreateCustomColorMarker(const char* name, int left, int top);
    void SetTabOrder();
    void ShowTopic(std::string_view label);

    void Label7_Click();
    void Label8_Click();
    void Label9_Click();
    void Label10_Click();
    void Label11_Click();
    void Label13_Click();
    void Label14_Click();
    void Label16_Click();
    void Label18_Click();
    void Command5_Click();

    // The face the rest of the window, and so the picture of it, is drawn in.
    const QFont windowFont;

    QLabel* Image1 = nullptr;
    QLabel* Info = nullptr;
    QPushButton* Command5 = nullptr;
    HelpMark* Label7 = nullptr;
    HelpMark* Label8 = nullptr;
    HelpMark* Label9 = nullptr;
    HelpMark* Label10 = nullptr;
    HelpMark* Label11 = nullptr;
    HelpMark* Label13 = nullptr;
    HelpMark* Label14 = nullptr;
    HelpMark* Label16 = nullptr;
    HelpMark* Label18 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label19 = nullptr;
};

} // namespace dapplex
