// A small live view of the four color choices together, with a readability check, so the user
// sees before pressing Generate how the page will look and whether its text can be read.
#pragma once

#include "core/pagerating.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

class QPaintEvent;
class QPainter;
class QRect;

namespace dapplex {

class ColorPreview : public QWidget {
    Q_OBJECT

public:
    explicit ColorPreview(QWidget* parent = nullptr);

    void SetChoices(const PreviewChoices& choices);
    const PreviewChoices& Choices() const { return choices_; }

    // What is painted, for each sample: nothing where the choice is missing or is a value that
    // names no paintable color (it is then drawn as a dashed outline).
    std::optional<QColor> TextColor() const;
    std::optional<QColor> LinkColor() const;
    std::optional<QColor> VisitedColor() const;
    std::optional<QColor> BackgroundColor() const;
    bool ShowsPicturePattern() const { return choices_.graphicBackground; }

    // The verdict for text on the background ("AAA", "AA", "large text only", "low"), or
    // empty when that pair cannot be rated.
    QString BadgeText() const;
    // True when link and visited link are too alike to tell apart.
    bool WarnsLinksAlike() const { return rating_.linksAlike; }
    // RatePage's sentences, one a line, shown as tooltip and given to screen readers.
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
    PageRating rating_;
    QString description_;
};

} // namespace dapplex
