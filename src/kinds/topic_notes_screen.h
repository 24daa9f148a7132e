#pragma once
#include <QAbstractListModel>
#include <QCoroTask>
#include <QListView>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>

#include "kinds/kit.h"
#include "ui/screen.h"

class QStackedWidget;
class QLabel;

namespace zv::cloud {
class ListenerRegistration;
class Query;
} // namespace zv::cloud

namespace zv::kinds {

// What a notes list hands to the screen a tap opens.
struct NoteRef {
    QString id;
    QString title;
    QString pdfUrl;
};

struct TopicNotesConfig {
    QString collection;
    QString orderBy;        // empty: the store's own order
    QString bookmarkField;  // string-array field of "UserBookmarks"/<uid>
    QString heading;
    QString errorText;      // the live query failed
    QString emptyText;      // nothing to show
    QString noMatchText;    // a search keeps nothing; empty: emptyText
    QString icon = QStringLiteral("description");
    int cardPadding = 14;   // inner spacing at top and bottom of a card
    QString bookmarkReadError = QStringLiteral("Error fetching bookmarks: ");
    std::function<ui::Screen*(const NoteRef&)> openNote;
    HomeForm home = HomeForm::Replacing;
};

// The rows of a notes list: one per document, bookmarked or not.
class NotesModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, PdfUrlRole, BookmarkedRole, LowerTitleRole };
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void setNotes(QList<NoteRef> notes);
    void setBookmarks(const QSet<QString>& ids);
    NoteRef note(int row) const { return _notes.value(row); }

private:
    QList<NoteRef> _notes;
    QStringList _lower;
    QSet<QString> _marked;
};

// Case-insensitive substring filter on the title, keeping the list's order.
class TitleFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setNeedle(const QString& text);

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    QString _needle;
};

// The card of every notes list: gradient, icon box, title, amber mark.
class NoteListCard : public QStyledItemDelegate {
    Q_OBJECT
public:
    NoteListCard(QString icon, int padding, QObject* parent);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Horizontal offset of the row being swiped (negative: to the left).
    void setSwipe(const QPersistentModelIndex& index, int dx) { _swiped = index; _dx = dx; }

private:
    QPixmap _icon;
    QPixmap _mark;
    QPixmap _swipeIcon;
    int _padding;
    QPersistentModelIndex _swiped;
    int _dx = 0;
};

// A list view whose rows can be swiped right to left; a tap opens a row.
class SwipeListView : public QListView {
    Q_OBJECT
public:
    explicit SwipeListView(NoteListCard* card, QWidget* parent = nullptr);

Q_SIGNALS:
    void swiped(const QModelIndex& index);
    void tapped(const QModelIndex& index);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    NoteListCard* _card;
    QPersistentModelIndex _pressed;
    QPoint _start;
    int _dx = 0;
    bool _dragging = false;
};

// A topic's notes: a live, searchable list of one collection with
// swipe-to-bookmark.
class TopicNotesScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit TopicNotesScreen(TopicNotesConfig config);
    ~TopicNotesScreen() override;

    SwipeListView* listView() const { return _view; }
    NotesModel* model() const { return _model; }
    TitleFilterModel* filter() const { return _filter; }
    QStringList bookmarks() const { return _bookmarks; }
    bool bookmarksRead() const { return _bookmarksRead; }
    QString stateText() const; // the centred text shown instead of the list, or empty

protected:
    void onClosed() override;

private:
    QCoro::Task<void> _initUserAndBookmarks();
    QCoro::Task<void> _fetchBookmarks();
    QCoro::Task<void> _toggleBookmark(QString id);
    void _listen(const cloud::Query& q);
    void _onSnapshot(const QList<NoteRef>& notes);
    void _onError();
    void _showState();

    TopicNotesConfig _config;
    QString _uid;
    QStringList _bookmarks;
    bool _bookmarksRead = false;
    QList<QPair<QString, bool>> _toggledBeforeRead;
    QSet<QString> _writing;
    bool _haveSnapshot = false;
    bool _queryFailed = false;

    SearchBox* _search;
    QStackedWidget* _stack;
    QLabel* _stateLabel;
    NotesModel* _model;
    TitleFilterModel* _filter;
    NoteListCard* _card;
    SwipeListView* _view;
    std::unique_ptr<cloud::ListenerRegistration> _listener;
};

} // namespace zv::kinds
