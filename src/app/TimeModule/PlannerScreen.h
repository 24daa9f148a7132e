#pragma once
#include <QCoroTask>
#include <QStringList>
#include <QTime>
#include <memory>
#include <optional>

#include "ui/screen.h"

class QVBoxLayout;
class QLabel;
class QStackedWidget;

namespace zv::cloud {
class ListenerRegistration;
class QuerySnapshot;
} // namespace zv::cloud

namespace zv::app::time {

// What the create dialog holds; kept when an add fails so nothing typed is lost.
struct SessionDraft {
    QString subject;
    std::optional<QTime> start, end;
    QStringList days; // in the order chosen
};

// The weekly study sessions of the signed-in user: listed live, newest
// first, created through a dialog and deleted.
class PlannerScreen : public ui::Screen {
    Q_OBJECT
public:
    PlannerScreen();
    ~PlannerScreen() override;

    void showCreateSessionDialog(const SessionDraft& draft = {});

private:
    void _showList(const cloud::QuerySnapshot& snap);
    QCoro::Task<void> _addSession(SessionDraft draft);
    QCoro::Task<void> _deleteSession(QString id);

    std::optional<QString> _uid;
    std::unique_ptr<cloud::ListenerRegistration> _listener;
    QStackedWidget* _stack = nullptr;
    QLabel* _emptyText = nullptr;
    QWidget* _cards = nullptr;
    QVBoxLayout* _cardsLayout = nullptr;
};

} // namespace zv::app::time
