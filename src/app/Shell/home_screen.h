#pragma once
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <optional>

#include "app/Shell/view_screen.h"

class QLabel;
class QVBoxLayout;
class QWidget;

namespace zv::app::shell {

class AppDrawer;
class Avatar;
class CustomCard;

// Lets the user pick an image, uploads it as "profile_pictures/<uid>" and
// records its download URL in the user's document; the URL, or nothing.
QCoro::Task<std::optional<QString>> uploadProfilePicture(QWidget* parent = nullptr);

// The home dashboard.
class HomeScreen : public ViewScreen {
    Q_OBJECT
public:
    HomeScreen();
    ~HomeScreen() override;

    // Whole days from now to the exam date (4 February 2027, 00:00 local),
    // cut toward zero.
    static int calculateDaysLeft(const QDateTime& now);
    static QDateTime examDate();

    QString userName() const { return _userName; }
    QString profilePicUrl() const { return _profilePicUrl; }
    QString countdownText() const { return _countdown; }
    bool isWideLayout() const { return _wide; }
    QList<CustomCard*> cards() const { return _cards; }

    void openDrawer();
    void closeDrawer();
    bool drawerOpen() const;
    AppDrawer* drawer() const { return _drawer; }
    QWidget* timerBubble() const { return _bubble; }

    QCoro::Task<void> _refreshUserDataInBackground();

protected:
    void onViewFirstFrame() override;
    void onViewEnded() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QCoro::Task<void> _loadUserDataFromCache();
    QCoro::Task<void> _showProfilePictureOptions();
    void _applyUser(const QString& name, const QString& pic);
    void _buildCards();
    void _push(const QString& screenName);
    int _windowWidth() const;

    QString _userName = QStringLiteral("User");
    QString _profilePicUrl;
    QString _countdown;
    bool _wide = false;
    bool _cardsBuilt = false;

    QLabel* _welcome = nullptr;
    Avatar* _avatar = nullptr;
    QWidget* _cardArea = nullptr;
    QVBoxLayout* _cardLayout = nullptr;
    QList<CustomCard*> _cards;
    QWidget* _scrim = nullptr;
    AppDrawer* _drawer = nullptr;
    QPointer<QWidget> _bubble;
    QMetaObject::Connection _lifecycle;
};

} // namespace zv::app::shell
