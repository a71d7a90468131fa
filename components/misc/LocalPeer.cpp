/*
 * Compares the user id the kernel reports for a socket's peer with this process's effective one,
 * through SO_PEERCRED or getpeereid.
 */
#include "components/misc/LocalPeer.h"

#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace misc {

bool PeerIsThisUser(const QLocalSocket& socket)
{
    if (socket.state() != QLocalSocket::ConnectedState)
        return false;
    const auto descriptor = int(socket.socketDescriptor());
    if (descriptor < 0)
        return false;
#ifdef SO_PEERCRED
    ucred peer{};
    socklen_t size = sizeof peer;
    // A failed query counts as a foreign peer: the zeroed uid would otherwise match a process
    // running as user 0.
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
        return false;
    return peer.uid == ::geteuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(descriptor, &uid, &gid) == 0 && uid == ::geteuid();
#endif
}

} // namespace misc
