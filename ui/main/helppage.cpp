#include "ui/main/helppage.h"

#include "drawing/controlcolor.h"
#include "drawing/twips.h"
#include "platform/messagebox.h"
#include "ui/main/helpmark.h"
#include "ui/main/helppicture.h"
#include "ui/main/helptopics.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

namespace dapplex {

namespace {

constexpr std::uint32_t MarkColor = 0x000000C0;

// The address is a build setting (DAPPLEX_SUPPORT_EMAIL in CMake), so a rebranded build
// changes it in one place.
QString SupportAddress() {
    return QString::fromUtf8(DAPPLEX_SUPPORT_EMAIL);
}

// The marks stand on a picture of fixed pixels, so their fonts are sized in pixels too: the
// sizes the page was laid out with at 96 dots per inch (9.75 and 6 point).
constexpr int MarkPixelSize = 13;
constexpr int MarkerPixelSize = 8;

// The question marks were drawn in Windows' MS Sans Serif; Liberation Sans has the metrics of
// Arial, its nearest match that Debian ships.
QFont MarkFont() {
    QFont face;
    face.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans")});
    face.setStyleHint(QFont::SansSerif);
    face.setPixelSize(MarkPixelSize);
    // Bold keeps the small red mark legible over the busy picture.
    face.setBold(true);
    return face;
}

// A "Custom Color" marker restates a list entry of the picture, so it takes the lists' own
// face at the size the picture shows it (three quarters of 8 point).
QFont MarkerFont(const QFont& windowFont) {
    QFont face = windowFont;
    face.setPixelSize(MarkerPixelSize);
    return face;
}

// Info's longest text fills its narrow column only in a face as narrow as the MS Sans Serif
// the page was written for; the desktop's usual DejaVu Sans would run past the bottom.
QFont PageFont(const QFont& windowFont) {
    QFont face = windowFont;
    face.setFamilies(
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), windowFont.family()});
    return face;
}

} // namespace

HelpPage::HelpPage(QWidget* parent)
    : QWidget(parent)
    , windowFont_(font()) {
    setFont(PageFont(windowFont_));

    // Created first so that everything else is drawn over the picture.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(TwipsRect(45, 45, 5250, 3120));
    Image1->setPixmap(HelpPicture(devicePixelRatioF()));
    Image1->setAccessibleName(tr("Picture of the Dapplex page"));

    Info = new QLabel(this);
    Info->setObjectName(QStringLiteral("Info"));
    Info->setGeometry(TwipsRect(5310, 0, 1185, 3120));
    // Label11's text holds "<BODY>", which the rich-text guess would take for markup.
    Info->setTextFormat(Qt::PlainText);
    Info->setWordWrap(true);
    Info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Reachable with Tab and selectable, so a screen reader can read the text out.
    Info->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Info->setFocusPolicy(Qt::StrongFocus);
    Info->setAccessibleDescription(tr("Help text"));
    Info->setText(tr("Click on a question mark for information on that object."));

    Command5 = new QPushButton(tr("Need More Help?"), this);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->setGeometry(TwipsRect(3645, 1890, 1455, 465));
    Command5->setAutoDefault(false);

    Label12 = CreateCustomColorMarker("Label12", 630, 1620);
    Label15 = CreateCustomColorMarker("Label15", 630, 2610);
    Label17 = CreateCustomColorMarker("Label17", 2340, 1620);
    Label19 = CreateCustomColorMarker("Label19", 3960, 1620);

    Label7 =
        CreateMark("Label7", 1620, 765, tr("Help on the link colors"), &HelpPage::Label7_Click);
    Label8 = CreateMark("Label8", 3285, 765, tr("Help on the background color"),
                        &HelpPage::Label8_Click);
    Label9 = CreateMark("Label9", 4950, 765, tr("Help on the text color"), &HelpPage::Label9_Click);
    Label10 =
        CreateMark("Label10", 2790, 2655, tr("Help on the Exit button"), &HelpPage::Label10_Click);
    Label11 = CreateMark("Label11", 4995, 2655, tr("Help on the Generate button"),
                         &HelpPage::Label11_Click);
    Label13 =
        CreateMark("Label13", 1485, 1575, tr("Help on Custom Color in the followed links list"),
                   &HelpPage::Label13_Click);
    Label14 =
        CreateMark("Label14", 1485, 2565, tr("Help on Custom Color in the unfollowed links list"),
                   &HelpPage::Label14_Click);
    Label16 =
        CreateMark("Label16", 3195, 1575, tr("Help on Custom Color in the background color list"),
                   &HelpPage::Label16_Click);
    Label18 = CreateMark("Label18", 4815, 1575, tr("Help on Custom Color in the text color list"),
                         &HelpPage::Label18_Click);

    connect(Command5, &QPushButton::clicked, this, &HelpPage::Command5_Click);
    SetTabOrder();
}

HelpMark* HelpPage::CreateMark(const char* name, int left, int top, const QString& subject,
                               void (HelpPage::*handler)()) {
    auto* mark = new HelpMark(subject, this);
    mark->setObjectName(QString::fromLatin1(name));
    mark->setFont(MarkFont());
    QPalette palette = mark->palette();
    palette.setColor(QPalette::WindowText, FromControlColor(MarkColor));
    mark->setPalette(palette);
    mark->move(TwipsPoint(left, top));
    mark->adjustSize();
    connect(mark, &HelpMark::clicked, this, handler);
    return mark;
}

QLabel* HelpPage::CreateCustomColorMarker(const char* name, int left, int top) {
    auto* marker = new QLabel(tr("Custom Color"), this);
    marker->setObjectName(QString::fromLatin1(name));
    marker->setTextFormat(Qt::PlainText);
    marker->setFont(MarkerFont(windowFont_));
    // It stands on the picture's light gray list, so it is black as the list's entries are,
    // whatever the desktop's palette.
    QPalette palette = marker->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    marker->setPalette(palette);
    marker->move(TwipsPoint(left, top));
    marker->adjustSize();
    // Part of the picture: clicks go to whatever lies underneath.
    marker->setAttribute(Qt::WA_TransparentForMouseEvents);
    return marker;
}

void HelpPage::SetTabOrder() {
    // Reading order over the picture, row by row, then the text they fill and the button.
    QWidget* const order[] = {Label7,  Label8,  Label9,  Label13, Label16, Label18,
                              Label14, Label10, Label11, Info,    Command5};
    for (std::size_t index = 1; index < std::size(order); ++index)
        QWidget::setTabOrder(order[index - 1], order[index]);
}

void HelpPage::ShowTopic(std::string_view label) {
    Info->setText(tr(std::string(HelpTopicText(label)).c_str()));
}

void HelpPage::Label7_Click() {
    ShowTopic("Label7");
}
void HelpPage::Label8_Click() {
    ShowTopic("Label8");
}
void HelpPage::Label9_Click() {
    ShowTopic("Label9");
}
void HelpPage::Label10_Click() {
    ShowTopic("Label10");
}
void HelpPage::Label11_Click() {
    ShowTopic("Label11");
}
void HelpPage::Label13_Click() {
    ShowTopic("Label13");
}
void HelpPage::Label14_Click() {
    ShowTopic("Label14");
}
void HelpPage::Label16_Click() {
    ShowTopic("Label16");
}
void HelpPage::Label18_Click() {
    ShowTopic("Label18");
}

void HelpPage::Command5_Click() {
    ShowMessage(window(), tr("E-Mail us at %1!").arg(SupportAddress()));
}

} // namespace dapplex
