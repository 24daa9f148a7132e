#pragma once

namespace zv {

// True when a QNetworkReply::NetworkError means the server could not be
// reached or the connection broke (as opposed to a protocol or HTTP error).
bool isConnectionFailure(int networkError);

} // namespace zv

class QNetworkReply;

namespace zv {

// True when the server announced a body length (uncompressed) and fewer
// bytes arrived: a connection that broke off is never a complete answer.
bool bodyCutShort(QNetworkReply* reply, qint64 received);

} // namespace zv
