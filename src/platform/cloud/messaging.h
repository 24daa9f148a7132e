#pragma once
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace zv::cloud {

struct RemoteMessage {
    QString messageId, title, body;
    bool hasNotification = false;
    QVariantMap data;
};

// Push messages: a token per installation, topic subscriptions, and
// messages posted to a topic reaching every running program subscribed.
class Messaging : public QObject {
    Q_OBJECT
public:
    static Messaging& instance();

    QCoro::Task<QString> getToken();
    QCoro::Task<void> subscribeToTopic(const QString& topic);
    QCoro::Task<void> unsubscribeFromTopic(const QString& topic);

    // Sends a message to every subscriber of topic (used by the admin tool);
    // returns the new message id.
    QCoro::Task<QString> postToTopic(const QString& topic, const QString& title, const QString& body,
                                     const QVariantMap& data = {});

    Q_SIGNAL void messageReceived(const zv::cloud::RemoteMessage& message); // foreground messages

private:
    Messaging() = default;
};

} // namespace zv::cloud

Q_DECLARE_METATYPE(zv::cloud::RemoteMessage)
