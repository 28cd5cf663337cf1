#include "ui/picker/placedsample.h"

#include "core/customcolor.h"
#include "ui/common/samplepainting.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QStringList>
#include <QTextDocument>
#include <algorithm>
#include <string>
#include <vector>

namespace dapplex {

namespace {

constexpr int BadgeWidth = 78; // fits "large 4.4:1" in the layout's 8 point face
constexpr int BadgeGap = 4;
constexpr int WordGap = 6;
constexpr int CornerRadius = 2;

struct Word {
    QString text;
    std::optional<RgbColor> color;
    bool underlined;
};

QString PlaceName(int listId) {
    switch (listId) {
    case ColorListId::Followed:
        return QStringLiteral("Visited link on the page");
    case ColorListId::Unfollowed:
        return QStringLiteral("Link on the page");
    case ColorListId::Background:
        return QStringLiteral("Background of the page");
    default:
        break;
    }
    return QStringLiteral("Text on the page");
}

} // namespace

PlacedSample::PlacedSample(QWidget* parent)
    : QWidget(parent) {
    hide();
}

void PlacedSample::SetPlace(const PreviewChoices& chosen, int listId, RgbColor color) {
    std::optional<PlacedColorRating> placed =
        RatePlacedColor(chosen, listId, FormatCustomColor(color.red, color.green, color.blue));
    setVisible(placed.has_value());
    if (placed && placed_ && listId == listId_ && placed->page == placed_->page)
        return;
    listId_ = listId;
    placed_ = std::move(placed);
    QStringList lines;
    if (placed_) {
        for (const std::string& line : placed_->description)
            lines << QString::fromStdString(line);
    }
    const QString description = lines.join(QLatin1Char('\n'));
    setAccessibleName(placed_ ? PlaceName(listId) : QString());
    setAccessibleDescription(description);
    setToolTip(Qt::convertFromPlainText(description, Qt::WhiteSpacePre));
    update();
}

QString PlacedSample::BadgeText() const {
    if (!placed_ || !placed_->contrast)
        return {};
    return ShortVerdictLabel(placed_->contrast->verdict) + QLatin1Char(' ') +
           RatioText(placed_->contrast->ratio);
}

void PlacedSample::paintEvent(QPaintEvent* /*event*/) {
    if (!placed_)
        return;
    QPainter painter(this);
    const QRect all = rect();
    const QRect page(all.left(), all.top(), all.width() - BadgeWidth - BadgeGap, all.height());
    PaintPage(painter, page);
    PaintBadge(painter, QRect(page.right() + 1 + BadgeGap, all.top(), BadgeWidth, all.height()));
}

// The page's background (or the pattern for a picture) with the words in their colors: the one
// the color is for, or all three on a background.
void PlacedSample::PaintPage(QPainter& painter, const QRect& page) const {
    const PageRating& rating = placed_->rating;
    const QRect inside = page.adjusted(1, 1, -1, -1);
    PaintPageSample(painter, page, ToQColor(rating.background), placed_->page.graphicBackground,
                    palette());

    const Word text{QStringLiteral("Text"), rating.text.color, false};
    const Word link{QStringLiteral("Link"), rating.link.color, true};
    const Word visited{QStringLiteral("Visited"), rating.visited.color, true};
    std::vector<Word> words;
    switch (listId_) {
    case ColorListId::Followed:
        words = {visited};
        break;
    case ColorListId::Unfollowed:
        words = {link};
        break;
    case ColorListId::Background:
        words = {text, link, visited};
        break;
    default:
        words = {text};
        break;
    }
    const QFontMetrics metrics(font());
    int width = WordGap * static_cast<int>(words.size() - 1);
    for (const Word& word : words)
        width += metrics.horizontalAdvance(word.text);
    int x = page.left() + std::max(3, (page.width() - width) / 2);
    const int baseline = page.top() + (page.height() - metrics.height()) / 2 + metrics.ascent();
    painter.setClipRect(inside);
    for (const Word& word : words) {
        // Every list entry the picker can meet has a color; a word without one is left out.
        if (word.color) {
            PaintSampleWord(painter, metrics, QPoint(x, baseline), word.text, *ToQColor(word.color),
                            word.underlined);
        }
        x += metrics.horizontalAdvance(word.text) + WordGap;
    }
    painter.setClipping(false);
}

// The verdict and the ratio on the verdict's color, or an empty outline where nothing is rated.
void PlacedSample::PaintBadge(QPainter& painter, const QRect& badge) const {
    const QRectF outline = QRectF(badge).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (const auto& contrast = placed_->contrast) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(BadgeColor(contrast->verdict));
        painter.drawRoundedRect(outline, CornerRadius + 1, CornerRadius + 1);
        QFont bold = font();
        bold.setBold(true);
        const QString verdict = ShortVerdictLabel(contrast->verdict);
        const QString ratio = RatioText(contrast->ratio);
        const QFontMetrics boldMetrics(bold);
        const QFontMetrics metrics(font());
        const int gap = metrics.horizontalAdvance(QLatin1Char(' '));
        const int width =
            boldMetrics.horizontalAdvance(verdict) + gap + metrics.horizontalAdvance(ratio);
        const int left = badge.left() + std::max(2, (badge.width() - width) / 2);
        const int baseline =
            badge.top() + (badge.height() - metrics.height()) / 2 + metrics.ascent();
        painter.setPen(Qt::white);
        painter.setFont(bold);
        painter.drawText(QPoint(left, baseline), verdict);
        painter.setFont(font());
        painter.drawText(QPoint(left + boldMetrics.horizontalAdvance(verdict) + gap, baseline),
                         ratio);
    } else {
        // On a ground of its own, as it sits on the preview strip of any color.
        painter.setPen(DashedPen(palette().color(QPalette::WindowText)));
        painter.setBrush(palette().color(QPalette::Window));
        painter.drawRoundedRect(outline, CornerRadius + 1, CornerRadius + 1);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(badge, Qt::AlignCenter, QStringLiteral("\u2013"));
    }
    painter.restore();
}

} // namespace dapplex
