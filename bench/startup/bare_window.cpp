// The yardstick for the main window's start-up: a plain Qt window of the same size holding the
// same kinds and number of widgets at fixed places, with nothing loaded: no document, no
// picture, no fonts or colors of its own. Its pages are the tab widget's own.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QWidget>
#include <array>

namespace {

QListWidget* FilledList(QWidget* parent, int left, int top) {
    auto* list = new QListWidget(parent);
    list->setGeometry(left, top, 97, 56);
    for (const char* entry :
         {"Red", "Orange", "Yellow", "Blue", "Purple", "Black", "Brown", "White", "Custom Color"})
        list->addItem(QString::fromLatin1(entry));
    return list;
}

QLabel* AddLabel(QWidget* parent, const char* text, int left, int top) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare 1.0"));
    window.resize(458, 254);

    auto* tabs = new QTabWidget(&window);
    tabs->setGeometry(0, 3, 457, 250);
    std::array<QWidget*, 3> pages{};
    for (std::size_t index = 0; index < pages.size(); ++index) {
        pages[index] = new QWidget;
        tabs->addTab(pages[index], QStringLiteral("Page %1").arg(index + 1));
    }

    auto* browser = new QTextBrowser(pages[0]);
    browser->setGeometry(9, 6, 418, 154);

    auto* links = new QGroupBox(QStringLiteral("Link Colors"), pages[1]);
    links->setGeometry(3, 3, 139, 199);
    AddLabel(links, "Followed Links:", 15, 24);
    FilledList(links, 30, 42);
    AddLabel(links, "Unfollowed Links:", 15, 108);
    FilledList(links, 30, 129);

    auto* background = new QGroupBox(QStringLiteral("Background Colors"), pages[1]);
    background->setGeometry(147, 3, 142, 151);
    AddLabel(background, "Background Color:", 18, 24);
    FilledList(background, 33, 42);
    auto* check = new QCheckBox(QStringLiteral("I'm using a graphic background"), background);
    check->setGeometry(6, 120, 127, 28);

    auto* text = new QGroupBox(QStringLiteral("Text Colors"), pages[1]);
    text->setGeometry(297, 3, 136, 151);
    AddLabel(text, "Text Color:", 15, 24);
    FilledList(text, 27, 42);

    (new QPushButton(QStringLiteral("Exit"), pages[1]))->setGeometry(144, 159, 97, 43);
    (new QPushButton(QStringLiteral("Generate"), pages[1]))->setGeometry(336, 159, 97, 43);
    (new QWidget(pages[1]))->setGeometry(246, 159, 85, 43);

    // The help page: a picture, nine question marks over it, four captions, a text and a button.
    AddLabel(pages[2], "", 3, 3)->resize(350, 208);
    AddLabel(pages[2], "Click on a question mark.", 354, 0)->resize(79, 208);
    (new QPushButton(QStringLiteral("Need More Help?"), pages[2]))->setGeometry(243, 126, 97, 31);
    for (int index = 0; index < 4; ++index)
        AddLabel(pages[2], "Custom Color", 42 + index * 80, 108);
    for (int index = 0; index < 9; ++index) {
        auto* mark = new QToolButton(pages[2]);
        mark->setText(QStringLiteral("?"));
        mark->move(20 + index * 36, 51);
    }

    window.show();
    return QApplication::exec();
}
