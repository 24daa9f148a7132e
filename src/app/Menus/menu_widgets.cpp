/*
 * Builds the pieces the menu screens share: icon labels drawn with the Material Icons font, and a
 * rounded search box holding a line edit between two such icons.
 */
#include "app/Menus/menu_widgets.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace zv::app::menus {

// The label's text is the icon name, which the font draws as one glyph; mouse events pass through
// so a tap reaches the widget beneath, such as a card.
QLabel* makeMaterialIcon(const QString& name, const QColor& color, int px, QWidget* parent)
{
    auto* l = new QLabel(name, parent);
    QFont f(QStringLiteral("Material Icons"));
    f.setPixelSize(px);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    l->setAlignment(Qt::AlignCenter);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setAccessibleName(QString()); // decoration
    l->setObjectName(QStringLiteral("icon:") + name);
    return l;
}

// A null field is allowed; otherwise it receives the edit so the caller can follow its text.
QWidget* makeSearchBox(const QString& hint, QWidget* parent, QLineEdit** field)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("searchBox"));
    box->setAttribute(Qt::WA_StyledBackground, true);
    box->setStyleSheet(QStringLiteral("#searchBox { background: white; border: 1px solid #BDBDBD; border-radius: 14px; }"));
    ui::theme::setSoftShadow(box, 8, 2, QColor(0, 0, 0, 30));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 4, 12, 4);
    row->addWidget(makeMaterialIcon(QStringLiteral("search"), Qt::gray, 22, box));
    auto* edit = new QLineEdit(box);
    edit->setPlaceholderText(hint);
    edit->setAccessibleName(hint);
    edit->setFrame(false);
    edit->setMinimumHeight(40);
    edit->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; font-size: 15px; }"));
    row->addWidget(edit, 1);
    row->addWidget(makeMaterialIcon(QStringLiteral("filter_list"), Qt::gray, 22, box));
    if (field) *field = edit;
    return box;
}

} // namespace zv::app::menus
