#pragma once
#include <QCoroTask>

#include "app/Shell/view_screen.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zv::app::shell {

// The first screen of a signed-out user: the product, the disclaimer that
// must be acknowledged, and the way to the sign-up screen.
class WelcomeScreen : public ViewScreen {
    Q_OBJECT
public:
    WelcomeScreen();

    static QString disclaimerText();
    // Opens url in the browser; throws "Could not launch <url>" when that fails.
    static QCoro::Task<void> _launchURL(QString url);

protected:
    void onViewFirstFrame() override { _showDisclaimerDialog(); }
    void resizeEvent(QResizeEvent* e) override;

private:
    void _showDisclaimerDialog();
    void _applySizes();

    QWidget* _background = nullptr;
    QLabel* _logo = nullptr;
    QLabel* _picture = nullptr;
    QLabel* _heading = nullptr;
    QLabel* _subheading = nullptr;
    QPushButton* _start = nullptr;
    QVBoxLayout* _column = nullptr;
    QWidget* _logoGap = nullptr;
    QWidget* _topGap = nullptr;
};

} // namespace zv::app::shell
