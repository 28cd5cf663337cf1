#include "ui/picker/notelabel.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace dapplex {

namespace {

class NoteAccessible : public QAccessibleWidget {
public:
    explicit NoteAccessible(NoteLabel* note)
        : QAccessibleWidget(note, QAccessible::Notification) {}

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name)
            return static_cast<const NoteLabel*>(widget())->Spoken();
        return QAccessibleWidget::text(type);
    }
};

QAccessibleInterface* CreateNoteAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("dapplex::NoteLabel") && object && object->isWidgetType())
        return new NoteAccessible(static_cast<NoteLabel*>(object));
    return nullptr;
}

} // namespace

NoteLabel::NoteLabel(QWidget* parent)
    : QLabel(parent) {
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(&CreateNoteAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setTextFormat(Qt::PlainText);
    hide();
}

void NoteLabel::ShowNote(const QString& text, const QString& spoken) {
    hide();
    setText(text);
    spoken_ = spoken;
    setToolTip(spoken);
    setVisible(!text.isEmpty());
}

} // namespace dapplex
