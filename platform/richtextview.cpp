#include "platform/richtextview.h"

#include "platform/displaylimits.h"
#include "platform/documentbuilder.h"
#include "platform/documentloader.h"
#include "platform/fixedpalette.h"
#include "platform/linkpolicy.h"
#include "platform/richtextaccessible.h"

#include <QAccessible>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QLabel>
#include <QPalette>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace dapplex {

namespace {

// How long the window's thread spends putting parts into the document before it answers the
// user again (or SliceCharacters, whichever comes first): short enough that typing and clicks
// never wait noticeably.
constexpr int SliceMilliseconds = 8;

// A document that takes longer than this to arrive gets a note saying the rest is coming; one
// that arrives sooner is shown without any (the usual case, so nothing flickers).
constexpr int LoadingNoteDelayMilliseconds = 300;

// Paper, as word processors show a document: white, with black where the document asks for the
// automatic colour and the usual blues for links it gives no colour of its own.
QPalette PaperPalette(const QPalette& desktop) {
    QPalette palette = FixedBackgroundPalette(desktop, Qt::white, Qt::black);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Link, QColor(0, 0, 238));
        palette.setColor(group, QPalette::LinkVisited, QColor(85, 26, 139));
    }
    return palette;
}

RichTextView::LinkOpener& InstalledOpener() {
    static RichTextView::LinkOpener opener;
    return opener;
}

void AppendNote(QTextDocument* document, const QString& note) {
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock(QTextBlockFormat());
    QTextCharFormat format;
    format.setFontItalic(true);
    cursor.insertText(note, format);
}

} // namespace

RichTextView::RichTextView(QWidget* parent)
    : QTextBrowser(parent) {
    // Assistive technology reads the view as a document, through calls that stay cheap.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(&RichTextAccessible::Create);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // A caret the keyboard moves, as in a word processor's read-only view: it is how readers who
    // cannot see the page (and their screen readers) go through it line by line.
    setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    setPalette(PaperPalette(palette()));
    connect(this, &QTextBrowser::anchorClicked, this, &RichTextView::OnAnchorClicked);

    pump_.setSingleShot(true);
    pump_.setInterval(0);
    connect(&pump_, &QTimer::timeout, this, &RichTextView::PutPartsIntoDocument);
    noteDelay_.setSingleShot(true);
    noteDelay_.setInterval(LoadingNoteDelayMilliseconds);
    connect(&noteDelay_, &QTimer::timeout, this, [this] {
        if (state_ == State::Loading) {
            PlaceLoadingNote();
            loadingNote_->show();
        }
    });

    // The note is the desktop's, not the paper's: it stands over the document, not in it.
    loadingNote_ = new QLabel(tr("Reading the rest of the document\u2026"), this);
    loadingNote_->setObjectName(QStringLiteral("LoadingNote"));
    loadingNote_->setAutoFillBackground(true);
    loadingNote_->setMargin(2);
    loadingNote_->hide();
}

// The loader goes first: its thread stops and is waited for before anything it reports to dies.
RichTextView::~RichTextView() {
    loader_.reset();
}

RichTextView::LinkOpener RichTextView::SetLinkOpener(LinkOpener opener) {
    LinkOpener previous = std::move(InstalledOpener());
    InstalledOpener() = std::move(opener);
    return previous;
}

void RichTextView::OnAnchorClicked(const QUrl& url) {
    if (!IsOpenableLink(url)) {
        return;
    }
    if (InstalledOpener()) {
        InstalledOpener()(url);
    } else {
        QDesktopServices::openUrl(url);
    }
}

// ---- Loading

void RichTextView::LoadFile(const QString& path) {
    loader_.reset();
    pump_.stop();
    parts_.clear();
    nextStep_ = 0;
    outcome_.reset();
    path_ = path;

    auto* document = new QTextDocument(this);
    // A document nobody will undo: keeping undo steps would double the memory.
    document->setUndoRedoEnabled(false);
    ShowDocument(document);
    caretPlaced_ = false;
    builder_ = std::make_unique<DocumentBuilder>(document);
    SetState(State::Loading);
    noteDelay_.start();

    loader_ = std::make_unique<DocumentLoader>(path, palette().link(), this);
    connect(loader_.get(), &DocumentLoader::progressed, this, &RichTextView::OnLoaderProgressed);
}

void RichTextView::OnLoaderProgressed() {
    if (!loader_) {
        return;
    }
    DocumentLoader::Progress progress = loader_->Take();
    for (DocumentPart& part : progress.parts) {
        parts_.push_back(std::move(part));
    }
    if (progress.finished) {
        outcome_ = std::make_unique<LoadOutcome>(progress.outcome);
    }
    if (!pump_.isActive()) {
        pump_.start();
    }
}

// One slice of work for the window's thread: as many steps as fit in the slice, in one edit of
// the document, so that it is laid out once for them all.
void RichTextView::PutPartsIntoDocument() {
    DocumentBuilder::Slice slice;
    slice.deadline = QDeadlineTimer(SliceMilliseconds);
    slice.characters = SliceCharacters;
    slice.charactersPerRun = SliceRunCharacters;
    slice.endsAfterTable = true;
    {
        // Only the document's layout hears of this slice: its many small changes are not each
        // announced (see SetState).
        const QSignalBlocker quiet(shown_);
        QTextCursor edit(shown_);
        edit.beginEditBlock();
        while (!parts_.empty() && !slice.over) {
            if (builder_->Apply(parts_.front(), nextStep_, slice)) {
                parts_.pop_front();
                nextStep_ = 0;
            }
        }
        edit.endEditBlock();
    }
    // The first text pushed the caret to its end; it goes back to the start, where a reader
    // (or a screen reader) begins, and the text that follows arrives behind it.
    if (!caretPlaced_ && shown_->characterCount() > 1) {
        setTextCursor(QTextCursor(shown_));
        caretPlaced_ = true;
    }
    if (!parts_.empty()) {
        pump_.start();
    } else if (outcome_) {
        Complete();
    }
}

void RichTextView::Complete() {
    // The loader's thread is done, so waiting for it costs nothing.
    loader_.reset();
    builder_.reset();
    noteDelay_.stop();
    loadingNote_->hide();
    const LoadOutcome done = std::move(*outcome_);
    outcome_.reset();
    if (!done.unreadable.isEmpty()) {
        ShowProblem(done.unreadable);
    } else {
        if (done.cutShort) {
            AppendNote(shown_, tr("This document is too long to show in full; only its beginning "
                                  "is shown."));
        }
        if (done.tablesCut) {
            AppendNote(shown_, tr("Some of this document's tables are too large to show as "
                                  "tables; their last cells are shown as paragraphs."));
        }
        if (!done.readError.isEmpty()) {
            AppendNote(shown_,
                       tr("The rest of the document could not be read: %1").arg(done.readError));
        }
        SetState(State::Shown);
    }
    Q_EMIT documentLoaded();
}

void RichTextView::ShowDocument(QTextDocument* document) {
    QTextDocument* previous = shown_;
    document->setDefaultFont(font());
    setDocument(document);
    shown_ = document;
    delete previous;
}

void RichTextView::ShowProblem(const QString& reason) {
    auto* document = new QTextDocument(this);
    const QString heading = problemHeading_.isEmpty() ? QString() : problemHeading_ + u"\n\n"_qs;
    document->setPlainText(heading + path_ + u"\n\n"_qs + reason);
    ShowDocument(document);
    SetState(State::Unreadable);
}

// To assistive technology the view is busy while a document arrives, as a browser's document
// is, and the change is announced (Qt's AT-SPI bridge of this version passes on only some state
// changes; the busy state itself is always there to read). The pieces the document arrives in
// are not announced one by one: a screen reader would fall behind reading the flood of them.
void RichTextView::SetState(State state) {
    const bool wasLoading = state_ == State::Loading;
    state_ = state;
    if (wasLoading != (state == State::Loading) && QAccessible::isActive()) {
        QAccessible::State changed;
        changed.busy = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

// ---- The note that the rest is coming

void RichTextView::PlaceLoadingNote() {
    loadingNote_->adjustSize();
    const QRect area = viewport()->geometry();
    loadingNote_->move(area.left(), area.bottom() + 1 - loadingNote_->height());
}

void RichTextView::resizeEvent(QResizeEvent* event) {
    QTextBrowser::resizeEvent(event);
    if (loadingNote_->isVisible()) {
        PlaceLoadingNote();
    }
}

} // namespace dapplex
