#include "ui/accessible_names.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace zv::ui {

namespace {

constexpr const char* kAutoName = "zvAutoAccessibleName";

QString visibleText(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->textFormat() == Qt::RichText ? QString() : l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->placeholderText();
    return {};
}

bool namedKind(QObject* o)
{
    return qobject_cast<QAbstractButton*>(o) || qobject_cast<QLabel*>(o) || qobject_cast<QLineEdit*>(o);
}

// Brings the name in line with the text, while it is still the one given
// here. Runs at polish and before each paint (a changed text repaints).
void sync(QWidget* w)
{
    const QVariant last = w->property(kAutoName);
    if (!last.isValid()) {
        if (!w->accessibleName().isEmpty()) return; // named by hand
    } else if (w->accessibleName() != last.toString()) {
        w->setProperty(kAutoName, QVariant()); // renamed by hand since
        return;
    }
    const QString text = visibleText(w);
    if (text.isEmpty() && !last.isValid()) return;
    if (w->accessibleName() != text) w->setAccessibleName(text);
    w->setProperty(kAutoName, text);
}

class Namer : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const auto t = e->type();
        if ((t == QEvent::Polish || t == QEvent::Paint || t == QEvent::Show) && o->isWidgetType() && namedKind(o))
            sync(static_cast<QWidget*>(o));
        return false;
    }
};

} // namespace

void installAccessibleNaming(QApplication& app)
{
    static Namer* namer = nullptr;
    if (namer) return;
    namer = new Namer(&app);
    app.installEventFilter(namer);
}

} // namespace zv::ui
