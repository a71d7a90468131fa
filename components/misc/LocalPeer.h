#pragma once
// The other end of a local socket, as the system vouches for it.

class QLocalSocket;

namespace misc {

// True when the connected socket's peer runs as this program's user (its
// credentials, taken by the kernel when the connection was made); false for
// any other user and for a socket that is not connected. A listener or a
// client of another user may have placed a socket where this program looks
// for one of its own: nothing is sent to it or taken from it.
bool PeerIsThisUser(const QLocalSocket& socket);

} // namespace misc
