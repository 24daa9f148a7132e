#pragma once
#include <QPointer>
#include <QWidget>

namespace zv::ui {

class Navigator;
class MessageBar;
class Screen;

// True while the guarded screen still exists and is on a navigator's stack.
class ScreenGuard {
public:
    explicit ScreenGuard(Screen* s) : _screen(s) {}
    explicit operator bool() const;
    Screen* get() const { return _screen; }

private:
    QPointer<Screen> _screen;
};

// Base of every screen. A screen owns its state and brings its widgets in
// line with it. Coroutines take guard() before their first co_await and
// return when it has become null: a closed screen never touches its widgets.
class Screen : public QWidget {
    Q_OBJECT
public:
    explicit Screen(QWidget* parent = nullptr);
    ~Screen() override;

    // The navigator whose stack holds this screen (nullptr before it is pushed).
    Navigator* navigator() const;
    ScreenGuard guard() { return ScreenGuard(this); }
    // True while the screen is on a navigator's stack and not being closed.
    bool isMounted() const { return _mounted; }

    // Shows a message bar at the bottom of this screen for ms milliseconds.
    void showMessage(const QString& text, int ms = 4000, const QColor& background = QColor());
    // The text of the message bar now shown, or empty.
    QString currentMessage() const;

Q_SIGNALS:
    // Emitted when the screen becomes the top of the stack (again).
    void shownOnTop();

protected:
    // Runs every time the screen becomes the top of the stack.
    virtual void onShownOnTop() {}
    // Runs once, after the first frame of the screen was painted.
    virtual void onFirstFrame() {}
    // Runs when the screen leaves the stack, before it is deleted.
    virtual void onClosed() {}

    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    friend class Navigator;
    void _setMounted(bool m);
    void _becameTop();

    bool _mounted = false;
    bool _firstFramePending = true;
    MessageBar* _messageBar = nullptr;
};

} // namespace zv::ui
