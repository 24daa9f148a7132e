#pragma once
#include <QCoroTask>
#include <QDate>
#include <QTime>
#include <optional>

#include "ui/screen.h"

class QCheckBox;
class QVBoxLayout;

namespace zv::app::time {

// The reminders of the study plan: three switches, the next planned
// sessions and one-off custom reminders, all as local notifications.
class RemindersScreen : public ui::Screen {
    Q_OBJECT
public:
    RemindersScreen();
    ~RemindersScreen() override;

    void showCustomReminderDialog();

private:
    QCoro::Task<void> _open();
    QCoro::Task<void> _toggle(int which, bool value);
    QCoro::Task<void> _createCustom(QString title, QString body, QDate date, QTime time);
    void _syncSwitches();
    void _showUpcoming();

    QCheckBox* _daily = nullptr;
    QCheckBox* _sessions = nullptr;
    QCheckBox* _weekly = nullptr;
    QWidget* _upcomingCard = nullptr;
    QVBoxLayout* _upcomingRows = nullptr;
};

} // namespace zv::app::time
