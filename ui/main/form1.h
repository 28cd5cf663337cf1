// The main window: a tab strip over three pages (welcome, generator, help).
#pragma once

#include <QWidget>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace dapplex {

class ColorPreview;
class Form3;
class HelpPage;
class RichTextView;

class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);

    // The color list with the given ColorListId (1 to 4), or nullptr for any other number.
    QListWidget* List(int listId) const;

    // The page container Picture1(index), 0 to 2. The help page is built when first asked for.
    QWidget* Page(int index);

    // Brings the page with the given index (0 welcome, 1 generator, 2 help) to the front.
    void ShowPage(int index);

private:
    void CreateWelcomePage();
    void CreateGeneratorPage();
    void LoadHelpPage();
    void SetTabOrder();
    void ConnectHandlers();
    void CreateShortcuts();

    void Form_Load();
    void FillColorLists();
    void TabStrip1_Click();
    void Command1_Click();
    void Command2_Click();
    void UpdateColorPreview();
    void List_Click(int listId);
    void ConnectColorList(QListWidget* list, int listId);
    void ShowColorPicker(int listId);

    QTabWidget* TabStrip1 = nullptr;
    std::array<QWidget*, 3> Picture1{};
    RichTextView* RTBox = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QListWidget* List1 = nullptr;
    QListWidget* List2 = nullptr;
    QListWidget* List3 = nullptr;
    QListWidget* List4 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    ColorPreview* Preview = nullptr;
    // The color picker, loaded the first time it is needed.
    Form3* form3_ = nullptr;
    HelpPage* helpPage_ = nullptr;
};

// Where the welcome document is looked for: the given folder, then "/" and the file name, with
// no check whether the folder already ends in a separator.
QString WelcomeDocumentPath(const QString& applicationDirectory);

} // namespace dapplex
