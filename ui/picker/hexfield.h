// The picker's hex field: shows the sliders' color as #RRGGBB and reads a color typed or pasted
// into it, in any of the forms people bring from elsewhere.
#pragma once

#include "core/contrast.h"
#include "ui/picker/pausetimer.h"

#include <QLineEdit>
#include <memory>
#include <optional>

class QFocusEvent;
class QKeyEvent;

namespace dapplex {

// "#RGB", "#RRGGBB", the same without "#", "rgb(r, g, b)", or a color name that Qt knows
// ("tomato", "navy"; case and spaces as Qt allows). Nothing for any other text.
std::optional<RgbColor> ReadTypedColor(const QString& text);

class HexField : public QLineEdit {
    Q_OBJECT

public:
    // settle: what the field waits on before it judges a paused text (Qt's timer unless given).
    explicit HexField(QWidget* parent = nullptr, std::unique_ptr<PauseTimer> settle = nullptr);

    // Shows color as #RRGGBB, unless the text already stands for it ("tomato" as it is typed
    // stays). Clears the mark of a text that was not understood.
    void ShowColor(RgbColor color);

    // False once a text that is no color has been judged as such.
    bool IsUnderstood() const { return understood_; }

Q_SIGNALS:
    // A color was typed or pasted; the field keeps the text as it stands.
    void colorEntered(dapplex::RgbColor color);
    // The mark of a text that is not understood was set (false) or cleared (true).
    void understoodChanged(bool understood);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Text_Edited();
    void Judge();
    void SetUnderstood(bool understood);

    // A text that is no color is marked once the typing has paused, so that "#3A7F" on the way
    // to "#3A7FC1" is not called a mistake.
    std::unique_ptr<PauseTimer> settle_;
    bool understood_ = true;
    bool edited_ = false; // typed into since the text was last judged or set
    RgbColor shown_;      // the color that stands: last shown, or last typed in
};

} // namespace dapplex
