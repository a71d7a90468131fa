#pragma once
// The tests print into PDF files, never onto the printers of the machine
// they run on: the test main points the print service at a socket that is
// not there (UseNoPrintService). A test about real print queues asks for
// the machine's own service for its lifetime (MachinePrintService).

#include <QByteArray>
#include <QString>
#include <QStringList>

// Called by the test main before anything prints.
void UseNoPrintService();

class MachinePrintService {
public:
    MachinePrintService();
    ~MachinePrintService();
    MachinePrintService(const MachinePrintService&) = delete;
    MachinePrintService& operator=(const MachinePrintService&) = delete;

    // Whether the machine's print service answers; when not, why (for the
    // message of a skipped test).
    bool Answers(QString* why) const;
    // Runs one of the print service's administration tools (lpadmin,
    // cupsreject, ...) against it; false with its output in `output`.
    bool Administer(const QString& tool, const QStringList& arguments, QString* output = nullptr) const;
    // Adds a queue that prints into nothing and takes jobs; false with the
    // service's answer in `output`.
    bool AddQueue(const QString& queue, QString* output = nullptr) const;

private:
    QByteArray m_previous;
};
