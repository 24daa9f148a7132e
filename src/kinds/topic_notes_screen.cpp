/*
 * Builds a live, searchable list of one store collection with swipe-to-bookmark. A listener turns
 * each query snapshot into NoteRef rows in NotesModel, TitleFilterModel narrows them by the search
 * text, and NoteListCard paints each row inside SwipeListView. A tap pushes the screen that
 * openNote returns, and a long enough left swipe toggles the note's id in the user's bookmark
 * array. Bookmarks are read once at start; toggles that finish before that read ends are
 * remembered and replayed onto its result. _showState picks spinner, state text or list from the
 * flags that snapshots and errors set.
 */
#include "kinds/topic_notes_screen.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "kinds/bookmarks.h"
#include "platform/base/log.h"
#include "platform/cloud/firestore.h"
#include "ui/async.h"
#include "ui/navigator.h"

namespace zv::kinds {

// ---- model ----------------------------------------------------------------

int NotesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(_notes.size()); }

QVariant NotesModel::data(const QModelIndex& index, int role) const
{
    // Rows past the end get an empty QVariant. The lowered title comes from _lower, which setNotes
    // builds alongside _notes, so filtering never lowers a title again.
    if (!index.isValid() || index.row() >= _notes.size()) return {};
    const NoteRef& n = _notes[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return n.title;
    case IdRole: return n.id;
    case PdfUrlRole: return n.pdfUrl;
    case BookmarkedRole: return _marked.contains(n.id);
    case LowerTitleRole: return _lower[index.row()];
    default: return {};
    }
}

void NotesModel::setNotes(QList<NoteRef> notes)
{
    // Rows count as the same only when both lists have equal length and the same id at every
    // position: going from [a,b] to [a,b] with a new title keeps the rows, while [a,b] to [b,a]
    // resets.
    bool sameRows = notes.size() == _notes.size();
    for (qsizetype i = 0; sameRows && i < notes.size(); ++i) sameRows = notes[i].id == _notes[i].id;
    QStringList lower;
    lower.reserve(notes.size());
    for (const auto& n : notes) lower << n.title.toLower();
    if (sameRows) {
        // Same documents in the same order: update in place, rows keep their identity.
        _notes = std::move(notes);
        _lower = std::move(lower);
        // An empty list has no valid last index, so no change is reported. With no roles given,
        // views treat every role of every row as changed.
        if (!_notes.isEmpty()) Q_EMIT dataChanged(index(0), index(int(_notes.size()) - 1));
        return;
    }
    // Any other change resets the model, which drops every index views and the proxy hold,
    // persistent ones such as a pressed or swiped row included.
    beginResetModel();
    _notes = std::move(notes);
    _lower = std::move(lower);
    endResetModel();
}

void NotesModel::setBookmarks(const QSet<QString>& ids)
{
    _marked = ids;
    // Only the bookmark role is reported, so views repaint the marks without the rows being
    // replaced.
    if (!_notes.isEmpty()) Q_EMIT dataChanged(index(0), index(int(_notes.size()) - 1), {BookmarkedRole});
}

void TitleFilterModel::setNeedle(const QString& text)
{
    // The needle is kept lowered to match LowerTitleRole, giving a case-insensitive match; typing
    // "aB" after "Ab" returns early with no refilter.
    const QString lower = text.toLower();
    if (lower == _needle) return;
    _needle = lower;
    invalidateFilter();
}

bool TitleFilterModel::filterAcceptsRow(int row, const QModelIndex& parent) const
{
    // An empty needle keeps every row.
    if (_needle.isEmpty()) return true;
    return sourceModel()->index(row, 0, parent).data(NotesModel::LowerTitleRole).toString().contains(_needle);
}

// ---- card -----------------------------------------------------------------

NoteListCard::NoteListCard(QString icon, int padding, QObject* parent)
    : QStyledItemDelegate(parent), _padding(padding)
{
    // The pixmaps are made once here, not in each paint.
    _icon = kit::pixmap(icon, Qt::white, 30);
    _mark = kit::pixmap(QString::fromUtf8("bookmark"), QColor(0xFFFFBB00), 26);
    _swipeIcon = kit::pixmap(QString::fromUtf8("bookmark"), Qt::white, 26);
}

// With the default padding of 14 a row is 50 + 28 + 12 = 90 px high: the icon box, the padding
// above and below, and the gap under the card.
QSize NoteListCard::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // No width of its own: a row spans the viewport, whatever the scroll bar takes.
    return QSize(1, 50 + 2 * _padding + 12);
}

void NoteListCard::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // The card leaves 2 px at the left, 4 at the right and the 12 px gap at the bottom that
    // sizeHint added.
    const QRect full = option.rect.adjusted(2, 0, -4, -12);
    // Only the row matching the swiped persistent index is offset; every other row is drawn in
    // place.
    const int dx = (_swiped.isValid() && _swiped == index) ? _dx : 0;
    // While swiped left, an orange rounded panel with the white bookmark icon at its right end is
    // drawn first, so the card sliding left reveals it.
    if (dx < 0) {
        QPainterPath bg;
        bg.addRoundedRect(full, 12, 12);
        p->fillPath(bg, QColor(0xFFFF9800));
        p->drawPixmap(full.right() - 20 - _swipeIcon.width(), full.center().y() - _swipeIcon.height() / 2, _swipeIcon);
    }
    const QRect r = full.translated(dx, 0);
    QPainterPath shadow;
    shadow.addRoundedRect(r.translated(2, 2), 12, 12);
    p->fillPath(shadow, QColor(0, 0, 0, 40));
    QPainterPath card;
    card.addRoundedRect(r, 12, 12);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(0xFF0629B6));
    g.setColorAt(1, QColor(0xFF4B5D95));
    p->fillPath(card, g);
    // A 50 px box 22 px in from the card's left edge, centred vertically; the 30 px icon is
    // centred in it by stepping back 15 px.
    const QRect box(r.left() + 22, r.center().y() - 25, 50, 50);
    QPainterPath boxPath;
    boxPath.addRoundedRect(box, 8, 8);
    p->fillPath(boxPath, QColor(255, 255, 255, 51));
    p->drawPixmap(box.center() - QPoint(15, 15), _icon);
    p->setPen(Qt::white);
    p->setFont(kit::font(16, QFont::Medium));
    // The title runs from 16 px right of the box to 22 px short of the card's right edge.
    const QRect text(box.right() + 16, r.top() + 4, r.right() - 22 - box.right() - 16, r.height() - 8);
    const QString title = index.data(Qt::DisplayRole).toString();
    p->drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
                p->fontMetrics().elidedText(title, Qt::ElideRight, text.width() * 2));
    if (index.data(NotesModel::BookmarkedRole).toBool())
        p->drawPixmap(r.right() - 30 - _mark.width(), r.top(), _mark);
    // Restoring the painter undoes the hint, pen and font set here before the next row is painted.
    p->restore();
}

// ---- view -----------------------------------------------------------------

SwipeListView::SwipeListView(NoteListCard* card, QWidget* parent) : QListView(parent), _card(card)
{
    setItemDelegate(card);
    // Uniform sizes are sound because sizeHint is the same for every row.
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Adjust lays rows out again on resize, so cards follow the viewport width.
    setResizeMode(QListView::Adjust);
    setMouseTracking(false);
}

void SwipeListView::mousePressEvent(QMouseEvent* e)
{
    // The press only records the row and start point; whether it is a drag is decided in
    // mouseMoveEvent.
    _pressed = indexAt(e->position().toPoint());
    _start = e->position().toPoint();
    _dx = 0;
    _dragging = false;
    QListView::mousePressEvent(e);
}

void SwipeListView::mouseMoveEvent(QMouseEvent* e)
{
    // Without a pressed row and a held left button the view handles the move as usual.
    if (!_pressed.isValid() || !(e->buttons() & Qt::LeftButton)) return QListView::mouseMoveEvent(e);
    const int dx = e->position().toPoint().x() - _start.x();
    // An 8 px threshold keeps a jittery tap a tap; once dragging starts it lasts until release.
    if (!_dragging && qAbs(dx) > 8) _dragging = true;
    if (_dragging) {
        // Rightward movement clamps to 0, so the card never moves right of its place.
        _dx = qMin(0, dx); // only right to left
        _card->setSwipe(_pressed, _dx);
        viewport()->update();
    }
}

void SwipeListView::mouseReleaseEvent(QMouseEvent* e)
{
    // State is copied and cleared before any signal goes out, so the card is drawn back in place
    // before a handler runs, such as one that pushes a screen.
    const QPersistentModelIndex idx = _pressed;
    const bool wasDragging = _dragging;
    const int dx = _dx;
    _pressed = QPersistentModelIndex();
    _dragging = false;
    _dx = 0;
    _card->setSwipe(QPersistentModelIndex(), 0);
    viewport()->update();
    QListView::mouseReleaseEvent(e);
    if (!idx.isValid()) return;
    if (wasDragging) {
        // A completed swipe acts; the card always slides back into place.
        if (-dx > viewport()->width() * 0.35) Q_EMIT swiped(idx);
        return;
    }
    // A tap counts only when released over the same row it pressed.
    if (indexAt(e->position().toPoint()) == idx) Q_EMIT tapped(idx);
}

// ---- screen ---------------------------------------------------------------

TopicNotesScreen::TopicNotesScreen(TopicNotesConfig config) : _config(std::move(config))
{
    // An empty noMatchText falls back to emptyText, so a fruitless search shows the empty message.
    if (_config.noMatchText.isEmpty()) _config.noMatchText = _config.emptyText;
    setStyleSheet(QString::fromUtf8("background:white;"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(kit::brandBar(this, _config.home));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 10, 16, 10);
    body->setSpacing(0);
    _search = new SearchBox;
    body->addWidget(_search);
    body->addSpacing(10);
    body->addWidget(kit::label(_config.heading, 22, QFont::Bold, QColor(0xFF1A1A1A), Qt::AlignCenter));
    body->addSpacing(30);
    _stack = new QStackedWidget;
    // Stack pages in order: spinner at index 0, state label, then the list; _showState relies on
    // the spinner being index 0.
    _stack->addWidget(kit::progress());
    _stateLabel = kit::label(QString(), 16, QFont::Normal, QColor(0xFF424242), Qt::AlignCenter);
    _stack->addWidget(_stateLabel);
    _model = new NotesModel(this);
    _filter = new TitleFilterModel(this);
    _filter->setSourceModel(_model);
    _card = new NoteListCard(_config.icon, _config.cardPadding, this);
    _view = new SwipeListView(_card);
    _view->setObjectName(QString::fromUtf8("NotesList"));
    _view->setAccessibleName(_config.heading);
    // The view shows the filter, so its indexes are proxy indexes; the tap and swipe handlers map
    // them to source rows before reading a note.
    _view->setModel(_filter);
    _stack->addWidget(_view);
    body->addWidget(_stack, 1);
    outer->addLayout(body, 1);

    connect(_search, &SearchBox::textChanged, this, [this](const QString& t) {
        _filter->setNeedle(t);
        // The state is chosen again after filtering, so a search that keeps nothing shows
        // noMatchText in place of the list.
        _showState();
    });
    connect(_view, &SwipeListView::tapped, this, [this](const QModelIndex& i) {
        // Taps are ignored without an openNote callback or a navigator, and a null screen from
        // openNote pushes nothing.
        if (!_config.openNote || !navigator()) return;
        const NoteRef n = _model->note(_filter->mapToSource(i).row());
        if (auto* s = _config.openNote(n)) navigator()->push(s);
    });
    connect(_view, &SwipeListView::swiped, this, [this](const QModelIndex& i) {
        // fireAndForget lets the handler return at once while the write goes on.
        ui::fireAndForget(_toggleBookmark(_model->note(_filter->mapToSource(i).row()).id));
    });

    try {
        cloud::Query q = cloud::Firestore::instance().collection(_config.collection);
        if (!_config.orderBy.isEmpty()) q = q.orderBy(_config.orderBy);
        _listen(q);
    } catch (const std::exception& e) {
        // No store to follow: the list says so instead of waiting forever.
        zlog(QString::fromUtf8("Error loading data: ") + QString::fromUtf8(e.what()));
        // A failed query setup sets the error state at once instead of leaving the spinner up.
        _onError();
    }
    // Bookmarks load apart from the query, even when listening failed.
    ui::fireAndForget(_initUserAndBookmarks());
}

void TopicNotesScreen::_listen(const cloud::Query& q)
{
    // The QPointer drops snapshots that arrive after the screen is destroyed.
    QPointer<TopicNotesScreen> self(this);
    _listener = std::make_unique<cloud::ListenerRegistration>(q.listen([self](const cloud::QueryEvent& ev) {
        if (!self) return;
        // An error sets the failure state; states other than Data and Error are ignored.
        if (ev.state == cloud::SnapshotState::Error) return self->_onError();
        if (ev.state != cloud::SnapshotState::Data) return;
        QList<NoteRef> notes;
        const auto docs = ev.value.docs();
        notes.reserve(docs.size());
        // Each document gives one row, in the order the snapshot lists them.
        for (const auto& d : docs)
            notes.push_back(NoteRef{d.id(), d.get(QString::fromUtf8("title")).toString(),
                                    d.get(QString::fromUtf8("pdfUrl")).toString()});
        self->_onSnapshot(notes);
    }));
}

TopicNotesScreen::~TopicNotesScreen() = default;

// Resetting the registration stops snapshots as soon as the screen closes, not only at
// destruction.
void TopicNotesScreen::onClosed() { _listener.reset(); }

void TopicNotesScreen::_onSnapshot(const QList<NoteRef>& notes)
{
    _haveSnapshot = true;
    // A new snapshot clears an earlier failure.
    _queryFailed = false;
    _model->setNotes(notes);
    _showState();
}

void TopicNotesScreen::_onError()
{
    _queryFailed = true;
    _showState();
}

void TopicNotesScreen::_showState()
{
    // The checks run in priority order: a failure wins, then waiting for the first snapshot, then
    // an empty result.
    if (_queryFailed) {
        _stateLabel->setText(_config.errorText);
        _stack->setCurrentWidget(_stateLabel);
    } else if (!_haveSnapshot) {
        _stack->setCurrentIndex(0);
    } else if (_filter->rowCount() == 0) {
        // An empty model means the collection itself is empty; otherwise the search hid every row.
        _stateLabel->setText(_model->rowCount() == 0 ? _config.emptyText : _config.noMatchText);
        _stack->setCurrentWidget(_stateLabel);
    } else {
        _stack->setCurrentWidget(_view);
    }
}

QString TopicNotesScreen::stateText() const
{
    return _stack->currentWidget() == _stateLabel ? _stateLabel->text() : QString();
}

QCoro::Task<void> TopicNotesScreen::_initUserAndBookmarks()
{
    // Without a signed-in user no read is made and _bookmarksRead stays false.
    _uid = currentUserId();
    if (_uid.isEmpty()) co_return;
    co_await _fetchBookmarks();
}

QCoro::Task<void> TopicNotesScreen::_fetchBookmarks()
{
    // The guard is checked after the await because the screen may be gone by the time the read
    // returns.
    auto guard = this->guard();
    const QString field = _config.bookmarkField;
    try {
        const QString doc = QString::fromUtf8("UserBookmarks/") + _uid;
        const QVariantList stored = co_await readArrayField(doc, field);
        if (!guard) co_return;
        QStringList ids;
        for (const auto& v : stored) {
            // A non-text entry throws to the catch below: the whole read is dropped, the bookmarks
            // stay as they were and _bookmarksRead stays false, so toggles keep being queued.
            if (v.typeId() != QMetaType::QString) throw std::runtime_error("bookmark list holds a value that is not text");
            ids << v.toString();
        }
        // Toggles written while the read ran are already stored; apply them here too.
        for (const auto& [id, added] : _toggledBeforeRead) {
            ids.removeAll(id);
            if (added) ids << id;
        }
        _bookmarks = ids;
        _bookmarksRead = true;
        _toggledBeforeRead.clear();
        _model->setBookmarks(QSet<QString>(ids.begin(), ids.end()));
    } catch (const std::exception& e) {
        zlog(_config.bookmarkReadError + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> TopicNotesScreen::_toggleBookmark(QString id)
{
    if (_uid.isEmpty()) {
        showMessage(QString::fromUtf8("Please log in to bookmark notes."));
        co_return;
    }
    // A second swipe on a note whose write is still running is ignored.
    if (_writing.contains(id)) co_return; // one write per note at a time
    auto guard = this->guard();
    // The direction comes from the local list when the swipe starts: a listed id is removed, any
    // other is added.
    const bool add = !_bookmarks.contains(id);
    _writing.insert(id);
    try {
        const QString doc = QString::fromUtf8("UserBookmarks/") + _uid;
        const QVariant value = id;
        co_await toggleArrayValue(doc, _config.bookmarkField, value, add);
    } catch (const std::exception& e) {
        // Members are touched only if the screen still exists.
        if (!guard) co_return;
        _writing.remove(id);
        showMessage(QString::fromUtf8("Error updating bookmark: ") + QString::fromUtf8(e.what()));
        co_return;
    }
    if (!guard) co_return;
    _writing.remove(id);
    _bookmarks.removeAll(id);
    if (add) _bookmarks << id;
    // A toggle finishing before the first read completes is queued so _fetchBookmarks can replay
    // it onto a result that may predate it.
    if (!_bookmarksRead) _toggledBeforeRead << qMakePair(id, add);
    _model->setBookmarks(QSet<QString>(_bookmarks.begin(), _bookmarks.end()));
}

} // namespace zv::kinds
