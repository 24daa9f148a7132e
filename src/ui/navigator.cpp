/*
 * Keeps one window's stack of screens and its open dialogs as QPointer lists, so entries whose
 * object was deleted become null and are skipped or removed. Each stack change goes through _show
 * or _close and ends in _afterChange. That call shows only the top screen, keeps dialogs above it
 * and emits stackChanged. showDialog suspends its coroutine on a DialogResult until the dialog's
 * finished signal delivers the pressed label.
 */
#include "ui/navigator.h"

#include <QCoroSignal>
#include <stdexcept>

#include "ui/dialog_overlay.h"
#include "ui/hooks.h"
#include "ui/screen.h"

namespace zv::ui {
namespace {
// Resumes directly when the dialog finishes: a queued resume could be lost
// once the overlay has deleted itself.
struct DialogResult {
    DialogOverlay* dialog;
    QString label;
    // Always suspends; the coroutine continues only from the finished handler.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h)
    {
        // The dialog is the connection's context, so the connection goes away with it, and the
        // single-shot flag keeps the handle from being resumed twice.
        QObject::connect(dialog, &DialogOverlay::finished, dialog, [this, h](const QString& l) {
            label = l;
            h.resume();
        }, Qt::SingleShotConnection);
    }
    QString await_resume() { return label; }
};
} // namespace

Navigator::Navigator(QWidget* parent) : QWidget(parent) {}

Navigator::~Navigator()
{
    // Waiting dialogs resume with no button while this object is still whole.
    const auto dialogs = _dialogs;
    for (const auto& d : dialogs)
        if (d) d->press(QString());
    for (auto& s : _stack)
        if (s) s->_setMounted(false);
}

Navigator* Navigator::of(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (auto* n = qobject_cast<Navigator*>(const_cast<QWidget*>(p)))
            return n;
    return nullptr;
}

Screen* Navigator::top() const
{
    for (int i = int(_stack.size()) - 1; i >= 0; --i)
        if (_stack[i]) return _stack[i];
    return nullptr;
}

QList<Screen*> Navigator::stack() const
{
    QList<Screen*> out;
    for (const auto& s : _stack)
        if (s) out << s.data();
    return out;
}

void Navigator::_show(Screen* s)
{
    s->setParent(this);
    s->setGeometry(rect());
    s->_setMounted(true);
}

void Navigator::_close(Screen* s)
{
    if (!s) return;
    s->_setMounted(false);
    s->hide();
    s->deleteLater();
}

void Navigator::_afterChange()
{
    // Drops entries whose screen was already deleted, before the top is picked.
    _stack.removeAll(QPointer<Screen>());
    Screen* t = top();
    for (const auto& s : _stack)
        if (s && s != t) s->hide();
    if (t) {
        t->setGeometry(rect());
        t->show();
        t->raise();
        // Dialogs are raised after the top screen, so a newly shown screen never covers an open
        // dialog.
        for (auto& d : _dialogs)
            if (d) d->raise();
        t->setFocus();
        t->_becameTop();
    }
    Q_EMIT stackChanged();
}

void Navigator::push(Screen* screen)
{
    _show(screen);
    _stack.append(screen);
    _afterChange();
}

bool Navigator::pop()
{
    _dialogs.removeAll(QPointer<DialogOverlay>());
    // An open dialog is closed with an empty label instead of a screen being popped.
    if (!_dialogs.isEmpty()) {
        _dialogs.last()->press(QString());
        return true;
    }
    // The last screen is never popped.
    if (_stack.size() <= 1) return false;
    _close(_stack.takeLast());
    _afterChange();
    return true;
}

void Navigator::replace(Screen* screen)
{
    // On an empty stack, replace is a plain push.
    if (!_stack.isEmpty())
        _close(_stack.takeLast());
    push(screen);
}

void Navigator::pushAndRemoveAll(Screen* screen)
{
    while (!_stack.isEmpty())
        _close(_stack.takeLast());
    push(screen);
}

void Navigator::popUntilFirst()
{
    bool changed = false;
    while (_stack.size() > 1) {
        _close(_stack.takeLast());
        changed = true;
    }
    // stackChanged is emitted only when a screen was actually closed.
    if (changed) _afterChange();
}

void Navigator::registerRoute(const QString& name, ScreenFactory factory) { _routes.insert(name, std::move(factory)); }

bool Navigator::pushNamed(const QString& name)
{
    const auto it = _routes.constFind(name);
    if (it == _routes.constEnd()) {
        reportInterfaceError(QStringLiteral("FlutterError"),
                             QStringLiteral("Could not find a generator for route \"%1\"").arg(name));
        return false;
    }
    push((*it)());
    return true;
}

QCoro::Task<QString> Navigator::showDialog(DialogSpec spec)
{
    QPointer<DialogOverlay> d = new DialogOverlay(this, spec);
    _dialogs.append(d);
    d->show();
    d->raise();
    d->setFocus();
    // self guards the removal in case the navigator no longer exists when the coroutine resumes.
    QPointer<Navigator> self(this);
    const QString label = co_await DialogResult{d.data(), {}};
    if (self) self->_dialogs.removeAll(d);
    co_return label;
}

bool Navigator::hasDialog() const
{
    for (const auto& d : _dialogs)
        if (d) return true;
    return false;
}

bool Navigator::pressDialogButton(const QString& label)
{
    // Scans from the end for the topmost live dialog and returns the result of its press; with
    // none, returns false.
    for (int i = int(_dialogs.size()) - 1; i >= 0; --i)
        if (_dialogs[i]) return _dialogs[i]->press(label);
    return false;
}

void Navigator::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    for (const auto& s : _stack)
        if (s) s->setGeometry(rect());
    for (const auto& d : _dialogs)
        if (d) d->fit();
}

} // namespace zv::ui
