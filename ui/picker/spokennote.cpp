#include "ui/picker/spokennote.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace dapplex {

namespace {

class SpokenNoteAccessible : public QAccessibleWidget {
public:
    explicit SpokenNoteAccessible(SpokenNote* note)
        : QAccessibleWidget(note, QAccessible::Notification) {}

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name)
            return static_cast<const SpokenNote*>(widget())->Text();
        return QAccessibleWidget::text(type);
    }
};

QAccessibleInterface* CreateSpokenNoteAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("dapplex::SpokenNote") && object && object->isWidgetType())
        return new SpokenNoteAccessible(static_cast<SpokenNote*>(object));
    return nullptr;
}

} // namespace

SpokenNote::SpokenNote(QWidget* parent)
    : QWidget(parent) {
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(&CreateSpokenNoteAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    resize(0, 0);
    hide();
}

void SpokenNote::Say(const QString& text) {
    // Shown anew: a screen reader announces a notification as it appears.
    hide();
    text_ = text;
    setVisible(!text.isEmpty());
}

} // namespace dapplex
