#pragma once
// What the print service (CUPS) says about printing: whether it can be
// reached, whether a queue takes jobs, and what became of the job the
// printer engine handed it last.

#include <QString>

namespace printservice {

// Empty when the print service answers; else why it cannot be reached, as
// the system words it (the socket is missing, the connection is refused).
QString Unreachable();

// Whether the queue `queue` refuses jobs. `reason` receives what its
// administrator or the service gave as the cause (its state message, else
// its state reasons); empty when it gave none.
bool Refuses(const QString& queue, QString* reason);

// The service's answer to the last request of this thread as a refusal,
// worded by the service; empty when it succeeded. Read right after a job
// was handed over, it tells whether the service took it.
QString LastRefusal();

} // namespace printservice
