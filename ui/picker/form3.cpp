#include "ui/picker/form3.h"

#include "core/customcolor.h"
#include "platform/application.h"
#include "platform/controlcolor.h"
#include "platform/twips.h"
#include "platform/windowicon.h"
#include "ui/picker/channelsliders.h"
#include "ui/picker/customcolortarget.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QListWidget>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

namespace dapplex {

namespace {

constexpr std::uint32_t FormBackground = 0x009E998F; // &H00BBGGRR&: red 143, green 153, blue 158
// The places are sized for an 8 point face, as on the main window; the desktop's family is kept.
constexpr qreal LayoutPointSize = 8.0;

// Panels on the picker keep the desktop's own window color rather than the form's.
void KeepDefaultBackground(QWidget& widget) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Window));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

} // namespace

Form3::Form3(QWidget* owner, const TargetLists& lists)
    : QDialog(owner)
    , owner_(owner)
    , lists_(lists) {
    setObjectName(QStringLiteral("Form3"));
    // Before the children exist, so the captions are sized to their text in this face.
    QFont layoutFont = font();
    layoutFont.setPointSizeF(LayoutPointSize);
    setFont(layoutFont);

    Picture2 = new ChannelSliders(this);
    // The preview is made before the button: OK sits on the strip and must stay above it.
    Picture1 = new QFrame(this);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Command1->setObjectName(QStringLiteral("Command1"));

    connect(Picture2, &ChannelSliders::sliderChange, this, &Form3::Slider_Change);
    connect(Picture2, &ChannelSliders::sliderMouseMove, this, &Form3::Slider_MouseMove);
    connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);

    Picture2->setGeometry(TwipsRect(45, 45, 7800, 2175));
    Picture1->setGeometry(TwipsRect(45, 2250, 7800, 510));
    Command1->setGeometry(TwipsRect(3285, 2385, 1230, 285));
    setFixedSize(TwipsSize(7875, 2790));

    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, FromControlColor(FormBackground));
    setPalette(palette);
    KeepDefaultBackground(*Picture2);
    KeepDefaultBackground(*Picture1);
    Picture1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Picture1->setAccessibleName(QStringLiteral("Preview"));
    const ChannelValues start = Picture2->values();
    Picture1->setAccessibleDescription(
        QString::fromStdString(FormatCustomColor(start.red, start.green, start.blue)));

    Command1->setDefault(true);
    Command1->setAutoDefault(true);

    setWindowTitle(QStringLiteral("Select A Color"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // While the picker is open the main window cannot change the target list under it.
    setWindowModality(Qt::WindowModal);
    if (const QIcon icon = WindowIcon(QStringLiteral("picker")); !icon.isNull())
        setWindowIcon(icon);
}

void Form3::showEvent(QShowEvent* event) {
    // The picker is loaded the first time it is shown; later showings keep where it was.
    if (!loaded_ && !event->spontaneous()) {
        loaded_ = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void Form3::Form_Load() {
    CenterOnScreen(*this);
}

void Form3::Slider_Change(int /*index*/) {
    PaintPreview();
}

void Form3::Slider_MouseMove(int /*index*/) {
    PaintPreview();
}

void Form3::PaintPreview() {
    const ChannelValues now = Picture2->values();
    QPalette palette = Picture1->palette();
    palette.setColor(QPalette::Window,
                     FromControlColor(PreviewColor(now.red, now.green, now.blue)));
    Picture1->setPalette(palette);
    Picture1->setAccessibleDescription(
        QString::fromStdString(FormatCustomColor(now.red, now.green, now.blue)));
}

void Form3::Command1_Click() {
    const ChannelValues color = Picture2->values();
    const ColorValue text = FormatCustomColor(color.red, color.green, color.blue);
    if (CustomColorTarget >= 1 && CustomColorTarget <= static_cast<int>(lists_.size())) {
        if (QListWidget* list = lists_[static_cast<std::size_t>(CustomColorTarget - 1)]) {
            list->addItem(QString::fromStdString(text));
            // Selected at once, so Generate uses the new color without another click.
            list->setCurrentRow(list->count() - 1);
            list->scrollToItem(list->currentItem());
        }
    }
    hide();
    if (owner_) {
        owner_->show();
        owner_->raise();
        owner_->activateWindow();
    }
}

} // namespace dapplex
