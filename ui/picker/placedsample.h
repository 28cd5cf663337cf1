// The picker's color where it will go: a piece of the page as chosen so far on the generator
// page, with the color in the place of the list the picker is for, and beside it the badge with
// the contrast ratio and its WCAG level.
#pragma once

#include "core/placedcolor.h"

#include <QString>
#include <QWidget>
#include <optional>

class QPaintEvent;
class QPainter;
class QRect;

namespace dapplex {

class PlacedSample : public QWidget {
    Q_OBJECT

public:
    explicit PlacedSample(QWidget* parent = nullptr);

    // chosen: the generator page's choices; listId: the ColorListId the color is for (any
    // other number hides the sample, as there is no place to show).
    void SetPlace(const PreviewChoices& chosen, int listId, RgbColor color);

    const std::optional<PlacedColorRating>& Placed() const { return placed_; }
    // "AA 4.9:1", as the badge shows it; empty where nothing is rated.
    QString BadgeText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintPage(QPainter& painter, const QRect& page) const;
    void PaintBadge(QPainter& painter, const QRect& badge) const;

    int listId_ = 0;
    std::optional<PlacedColorRating> placed_;
};

} // namespace dapplex
