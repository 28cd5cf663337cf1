// A list of color entries that tells when the user has chosen one, however it was chosen, and
// that behaves from the keyboard as list boxes do on other desktops.
#pragma once

#include <QListWidget>

class QKeyEvent;
class QMouseEvent;

namespace dapplex {

class ColorListBox : public QListWidget {
    Q_OBJECT

public:
    explicit ColorListBox(QWidget* parent = nullptr);

Q_SIGNALS:
    // The selected entry has been chosen: by a key at once, by the left button when it is
    // released (wherever the press began, so a drag counts as a click), by activating it (Enter),
    // or by a selection made from the program. The other buttons choose nothing.
    void EntryChosen();

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void List_SelectionChange();
    bool SelectEdgeEntry(const QKeyEvent& event);

    // The left button went down in the list and has not come up yet: the selection follows the
    // pointer, and the choice waits for the release.
    bool leftPressed_ = false;
};

} // namespace dapplex
