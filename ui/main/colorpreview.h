// A small live view of the four color choices together, with a readability check, so the user
// sees before pressing Generate how the page will look and whether its text can be read.
#pragma once

#include "core/colors.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>
#include <string_view>

class QPaintEvent;
class QPainter;
class QRect;

namespace dapplex {

// The resolved choices: nothing where a list has no color selected.
struct PreviewChoices {
    std::optional<ColorValue> followed;
    std::optional<ColorValue> unfollowed;
    std::optional<ColorValue> background;
    std::optional<ColorValue> text;
    bool graphicBackground = false;

    // Resolves the entry texts as the lists show them, the way Generate does.
    static PreviewChoices FromEntries(std::string_view followed, std::string_view unfollowed,
                                      std::string_view background, std::string_view text,
                                      bool graphicBackground);

    friend bool operator==(const PreviewChoices&, const PreviewChoices&) = default;
};

class ColorPreview : public QWidget {
    Q_OBJECT

public:
    explicit ColorPreview(QWidget* parent = nullptr);

    void SetChoices(const PreviewChoices& choices);
    const PreviewChoices& Choices() const { return choices_; }

    // What is painted, for each sample: nothing where the choice is missing or is a value that
    // names no paintable color (it is then drawn as a dashed outline).
    std::optional<QColor> TextColor() const { return text_; }
    std::optional<QColor> LinkColor() const { return link_; }
    std::optional<QColor> VisitedColor() const { return visited_; }
    std::optional<QColor> BackgroundColor() const { return background_; }
    bool ShowsPicturePattern() const { return choices_.graphicBackground; }

    // The verdict for text on the background ("AAA", "AA", "large text only", "low"), or
    // empty when that pair cannot be rated.
    QString BadgeText() const;
    // True when link and visited link are too alike to tell apart.
    bool WarnsLinksAlike() const { return linksAlike_; }
    // The sentence shown as tooltip and given to screen readers.
    QString Description() const { return description_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Rate();
    void PaintPage(QPainter& painter, const QRect& page) const;
    void PaintSamples(QPainter& painter, const QRect& page, int lineHeight) const;
    void PaintBadge(QPainter& painter, const QRect& column, int lineHeight) const;

    PreviewChoices choices_;
    std::optional<QColor> text_;
    std::optional<QColor> link_;
    std::optional<QColor> visited_;
    std::optional<QColor> background_;
    std::optional<double> textRatio_;
    bool linksAlike_ = false;
    QString description_;
};

} // namespace dapplex
