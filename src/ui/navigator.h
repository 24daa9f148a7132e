#pragma once
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace zv::ui {

class Screen;
class DialogOverlay;

using ScreenFactory = std::function<Screen*()>;

// A dialog request: title, body and the buttons (the first is the default).
// Only its buttons close it: no Escape, no click outside.
struct DialogSpec {
    QString title;
    QString text;
    QStringList buttons = {QStringLiteral("OK")};
    QWidget* content = nullptr; // optional extra content, owned by the dialog
    bool barrierDismissible = false;
};

// The screen stack of one window.
class Navigator : public QWidget {
    Q_OBJECT
public:
    explicit Navigator(QWidget* parent = nullptr);
    ~Navigator() override;

    void push(Screen* screen);
    // Pops the top screen (also closes the top dialog, if any). Returns false
    // when only one screen is left.
    bool pop();
    void replace(Screen* screen);
    // Pushes screen and removes every other screen below it.
    void pushAndRemoveAll(Screen* screen);
    void popUntilFirst();

    void registerRoute(const QString& name, ScreenFactory factory);
    // Pushes the named route. An unregistered name has no screen: it is an
    // interface error and nothing is pushed.
    bool pushNamed(const QString& name);

    // Shows a modal dialog and resumes with the label of the pressed button.
    // If the navigator goes away first, resumes with an empty string.
    QCoro::Task<QString> showDialog(DialogSpec spec);
    bool hasDialog() const;
    // Presses a button of the top dialog (tests and keyboard use).
    bool pressDialogButton(const QString& label);

    Screen* top() const;
    int depth() const { return int(_stack.size()); }
    QList<Screen*> stack() const;

    // The navigator of the window that shows w.
    static Navigator* of(const QWidget* w);

Q_SIGNALS:
    void stackChanged();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void _show(Screen* s);
    void _close(Screen* s);
    void _afterChange();

    QList<QPointer<Screen>> _stack;
    QHash<QString, ScreenFactory> _routes;
    QList<QPointer<DialogOverlay>> _dialogs;
};

} // namespace zv::ui
