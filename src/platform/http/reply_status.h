#pragma once

namespace zv {

// True when a QNetworkReply::NetworkError means the server could not be
// reached or the connection broke (as opposed to a protocol or HTTP error).
bool isConnectionFailure(int networkError);

} // namespace zv
