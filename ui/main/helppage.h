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
    const QFont windowFont_;

    QLabel* Image1 = nullptr;        // picture of the generator page
    QLabel* Info = nullptr;          // help text beside the picture
    QPushButton* Command5 = nullptr; // "Need More Help?"
    HelpMark* Label7 = nullptr;      // ? beside the Link Colors frame
    HelpMark* Label8 = nullptr;      // ? beside the Background Colors frame
    HelpMark* Label9 = nullptr;      // ? beside the Text Colors frame
    HelpMark* Label10 = nullptr;     // ? beside Exit
    HelpMark* Label11 = nullptr;     // ? beside Generate
    HelpMark* Label13 = nullptr;     // ? beside Custom Color in the Followed Links list
    HelpMark* Label14 = nullptr;     // ? beside Custom Color in the Unfollowed Links list
    HelpMark* Label16 = nullptr;     // ? beside Custom Color in the Background Color list
    HelpMark* Label18 = nullptr;     // ? beside Custom Color in the Text Color list
    QLabel* Label12 = nullptr;       // "Custom Color" marker over the Followed Links list
    QLabel* Label15 = nullptr;       // "Custom Color" marker over the Unfollowed Links list
    QLabel* Label17 = nullptr;       // "Custom Color" marker over the Background Color list
    QLabel* Label19 = nullptr;       // "Custom Color" marker over the Text Color list
};

} // namespace dapplex
