#pragma once
#include <QCoroTask>
#include <QWidget>
#include <functional>

class QLabel;
namespace zv::ui { class Screen; }

namespace zv::app::shell {

class Avatar;

// The dashboard's side drawer: picture and name, then profile, about, time
// module, feed and logout.
class AppDrawer : public QWidget {
    Q_OBJECT
public:
    AppDrawer(const QString& userName, const QString& profilePicUrl, ui::Screen* dashboard, QWidget* parent = nullptr);
    void setUser(const QString& userName, const QString& profilePicUrl);

    // The drawer's logout: clears the cache, signs out and replaces the
    // dashboard with a new welcome screen.
    static QCoro::Task<void> logout(ui::Screen* dashboard);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QWidget* _buildDrawerItem(const QString& icon, const QString& label, std::function<void()> onTap);
    ui::Screen* _dashboard;
    Avatar* _avatar = nullptr;
    QLabel* _name = nullptr;
};

} // namespace zv::app::shell
