#pragma once
// The few interface-kit pieces every kind of screen uses, in one place.
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QString>

#include "ui/brand_app_bar.h"

class QLabel;
class QLineEdit;
class QProgressBar;

namespace zv::ui {
class Screen;
}

namespace zv::kinds {

// Where the product name of a screen's bar leads.
using HomeForm = ui::TitleTap;

class TitleBar : public QFrame {
    Q_OBJECT
public:
    TitleBar(ui::Screen* screen, const QString& title, const QColor& background, const QColor& foreground,
             bool centred);
    void setTitle(const QString& title);
    QString title() const;

private:
    QLabel* _title;
};

namespace kit {
// The brand bar: back arrow and "ZORVANE", which leads home in the given form.
QWidget* brandBar(ui::Screen* screen, HomeForm form);
// A plain bar: back arrow and a title, in the given colours.
TitleBar* titleBar(ui::Screen* screen, const QString& title, const QColor& background, const QColor& foreground,
                   bool centred = false);
QIcon icon(const QString& name, const QColor& color, int px);
QPixmap pixmap(const QString& name, const QColor& color, int px);
QFont font(qreal px, int weight = QFont::Normal);
QLabel* label(const QString& text, qreal px, int weight = QFont::Normal, const QColor& color = QColor(0xFF212121),
              Qt::Alignment align = Qt::AlignLeft);
// An indeterminate progress indicator, centred in its own widget.
QWidget* progress();
} // namespace kit


// The rounded search box of lists and menus: search icon, the field with its
// hint, and a filter icon without action.
class SearchBox : public QFrame {
    Q_OBJECT
public:
    explicit SearchBox(const QString& hint = QStringLiteral("Search"), QWidget* parent = nullptr);
    QLineEdit* field() const { return _field; }
    QString text() const;

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    QLineEdit* _field;
};

} // namespace zv::kinds
