#pragma once
#include <QWidget>
#include <functional>

class QLabel;
class QScrollArea;

namespace zv::ui {

struct DialogSpec;

// A modal dialog drawn over the navigator: it swallows every input below it
// and closes only through its buttons (or a pop of the navigator).
class DialogOverlay : public QWidget {
    Q_OBJECT
public:
    DialogOverlay(QWidget* parent, const DialogSpec& spec);
    bool press(const QString& label);
    void fit();
    // Whether the text is taller than the room the window leaves it.
    bool scrolls() const;
    QSize cardSize() const;

Q_SIGNALS:
    void finished(const QString& label);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QWidget* _card = nullptr;
    QLabel* _title = nullptr;
    QWidget* _body = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _buttons = nullptr;
    bool _barrierDismissible = false;
    bool _done = false;
};

} // namespace zv::ui
