/*
 * Finds the program's update file on an FTP server and downloads it on request. One libcurl handle
 * connects, lists the folder of the user's language and fetches the file; the listing yields the
 * file's date and size, which are compared with the program file's own time. Connecting and
 * listing run in a worker thread that passes its result over under a lock, while the download runs
 * in the dialog's thread and turns the event loop from its progress callback. The check at start
 * uses the same listing job and opens the dialog only for a later date.
 */
#include "workbench/UpdateCheck.h"

#include "core/DateTime.h"

#include "core/Geometry.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/SystemErrors.h"
#include "core/Translation.h"
#include "core/WholeFile.h"
#include "workbench/MainSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QEventLoop>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QThread>
#include <QVBoxLayout>

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <mutex>

// ================================================================ settings

TUpdateServer ReadUpdateServer(const IniFile& settings)
{
    // Only the server entry is trimmed; blanks in the user name and password reach the login
    // unchanged. An empty server is no error here, Connect reports it.
    const QString section = QStringLiteral("UPDATE");
    return {settings.readString(section, QStringLiteral("Server")).trimmed(),
            settings.readString(section, QStringLiteral("User")),
            settings.readString(section, QStringLiteral("Password"))};
}

// Each language has its own folder on the server; a language number other than 1 or 2 gets the
// German one.
QString UpdateFolder()
{
    switch (Language) {
    case 1:
        return QStringLiteral("UPDATE_UK");
    case 2:
        return QStringLiteral("UPDATE_FR");
    default:
        return QStringLiteral("UPDATE_DE");
    }
}

// ================================================================ listing

std::optional<TListedUpdate> FindInListing(const QStringList& lines, const QString& fileName)
{
    // Both sides are lowered, so the letter case the server uses for the file does not matter. The
    // first line that contains the name decides, whether it can be read or not.
    const QString name = fileName.toLower();
    for (const QString& line : lines) {
        const qsizetype at = line.toLower().indexOf(name);
        if (at < 0)
            continue;
        // The columns are fixed: month at 0, day at 3, two-digit year at 6, size from column 24 up
        // to the name. In "04-09-24  10:15AM       1048576 " followed by the name, this gives 9
        // April 2024 and 1048576 bytes.
        bool okMonth = false, okDay = false, okYear = false, okSize = false;
        const int month = line.mid(0, 2).trimmed().toInt(&okMonth);
        const int day = line.mid(3, 2).trimmed().toInt(&okDay);
        const int year = 2000 + line.mid(6, 2).trimmed().toInt(&okYear);
        const qint64 size = line.left(at).mid(24).trimmed().toLongLong(&okSize);
        const QDate date(year, month, day);
        // A short line gives empty pieces whose conversion fails, so it ends here too, as does a
        // folder entry with no number in the size column. Throwing keeps an unreadable entry apart
        // from a file that is not listed.
        if (!okMonth || !okDay || !okYear || !okSize || size < 0 || !date.isValid())
            throw ListingError(line);
        return TListedUpdate{date, size};
    }
    return std::nullopt;
}

// ================================================================ FTP client

namespace {

// The listing as it comes; more than its bound ends the transfer.
struct Listing {
    QByteArray Text;
    qint64 Max = 0;
    bool TooLong = false;
};

// libcurl may deliver the listing in several pieces, so the bound is checked against the sum
// before appending. Returning less than was handed over makes libcurl end the transfer with a
// write error; TooLong tells List the real cause.
size_t collectText(char* data, size_t size, size_t count, void* target)
{
    auto* listing = static_cast<Listing*>(target);
    const qint64 n = qint64(size * count);
    if (listing->Text.size() + n > listing->Max) {
        listing->TooLong = true;
        return 0;
    }
    listing->Text.append(data, qsizetype(n));
    return size * count;
}

// Takes whatever arrives and reports it as handled. It is the resting write function of the
// handle, since libcurl's default would write to standard output.
size_t discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// What the callbacks of one Get share. The pointers lead to Get's own arguments and locals, so the
// handle must not keep this object after Get returns.
struct Download {
    QSaveFile* File = nullptr;
    const std::function<bool(qint64)>* Progress = nullptr;
    const std::atomic<bool>* Cancel = nullptr;
    qint64 Max = 0;
    qint64 Received = 0;
    bool WriteFailed = false;
    int WriteError = 0;  // the error number the failed write left
    bool TooLong = false;
    bool Aborted = false;
};

// Writes one piece to the file, but none that would take the total above Max: with Max 1000 and
// 900 received, a piece of 101 bytes is refused whole. Returning 0 ends the transfer, and the
// flags keep the reason, which libcurl would only call a write error.
size_t writeFile(char* data, size_t size, size_t count, void* target)
{
    auto* d = static_cast<Download*>(target);
    const qint64 n = qint64(size * count);
    if (d->Received + n > d->Max) {
        d->TooLong = true;
        return 0;
    }
    // Cleared first, so that an error number left by some earlier call is not taken for the reason
    // of this write.
    errno = 0;
    if (d->File->write(data, n) != n) {
        d->WriteError = errno;
        d->WriteFailed = true;
        return 0;
    }
    d->Received += n;
    return size * count;
}

// Reports the bytes written to the file, not libcurl's own counts. The progress function is asked
// first and so runs at every call, even when the cancel flag is already set; it must not be empty.
// A nonzero answer makes libcurl abort.
int reportProgress(void* target, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* d = static_cast<Download*>(target);
    d->Aborted = !(*d->Progress)(d->Received) || *d->Cancel;
    return d->Aborted ? 1 : 0;
}

// libcurl asks this at least once a second, also while it waits.
int checkCancel(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

// Prefers the detailed text libcurl left in the error buffer; the general text for the code stands
// in when the buffer is empty, as after a transfer that was never begun.
QString curlText(CURLcode code, const char* detail)
{
    const QString text = QString::fromLocal8Bit(detail).trimmed();
    return text.isEmpty() ? QString::fromLocal8Bit(curl_easy_strerror(code)) : text;
}

} // namespace

TFtpClient::TFtpClient()
{
    // libcurl's global set-up belongs to the process, not to a client, so it runs once however
    // many clients are made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_curl = curl_easy_init();
}

TFtpClient::~TFtpClient()
{
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL*>(m_curl));
}

// Runs one transfer on the handle with the limits common to all of them. The caller has already
// set the write and progress callbacks; body false asks for no data, and bounded adds a limit on
// the whole duration. The error text is written only on failure.
bool TFtpClient::perform(const QString& url, bool body, bool bounded, QString* error)
{
    CURL* c = static_cast<CURL*>(m_curl);
    if (!c) {
        if (error)
            *error = QStringLiteral("libcurl");
        return false;
    }
    char detail[CURL_ERROR_SIZE] = {};
    const QByteArray address = url.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(TimeoutMs));
    // This option counts whole seconds, so the milliseconds are rounded up: 1500 gives 2, and a
    // value below one second does not become 0.
    curl_easy_setopt(c, CURLOPT_FTP_RESPONSE_TIMEOUT, long((TimeoutMs + 999) / 1000));
    // 0 means no limit. A download may take as long as its size needs; the low-speed limit below
    // still ends one that has stalled.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, bounded ? long(TotalTimeoutMs) : 0L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, LowSpeedBytes);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, LowSpeedSeconds);
    // Listings run in a worker thread, where libcurl must not use signals for its timeouts.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_NOBODY, body ? 0L : 1L);
    // The server entry may carry its own scheme; one other than these two makes the transfer fail.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    const QByteArray user = m_server.User.toUtf8();
    const QByteArray password = m_server.Password.toUtf8();
    // Without a user name no login is set, and libcurl signs in to FTP as anonymous.
    if (!m_server.User.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    // A cancel given before the transfer begins counts as well: nothing is sent, and the result is
    // the same code a callback's abort gives.
    const CURLcode code = m_cancel ? CURLE_ABORTED_BY_CALLBACK : curl_easy_perform(c);
    // The buffer is a local of this call while the handle lives on, so the handle must let go of
    // it before the return.
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    if (code != CURLE_OK && error)
        *error = curlText(code, detail);
    return code == CURLE_OK;
}

// Starts from a fresh handle, builds the folder's address and tries it with a transfer that
// carries no data. On success the handle keeps the connection open for the List and Get that
// follow.
bool TFtpClient::Connect(const TUpdateServer& server, const QString& folder, QString* error)
{
    Disconnect();
    m_server = server;
    QString base = server.Url;
    if (base.isEmpty()) {
        if (error)
            *error = Lang3("Kein Update-Server eingestellt (Abschnitt UPDATE, Schlüssel Server).",
                           "No update server set (section UPDATE, key Server).",
                           "Aucun serveur de mise à jour réglé (section UPDATE, clé Server).");
        return false;
    }
    if (!base.contains(QStringLiteral("://")))
        base.prepend(QStringLiteral("ftp://"));
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // The closing slash makes libcurl treat the address as a folder, which List needs, and lets
    // Get append the bare file name.
    m_folderUrl = base + folder + QLatin1Char('/');
    CURL* c = static_cast<CURL*>(m_curl);
    if (c) {
        curl_easy_reset(c);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, checkCancel);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &m_cancel);
        // Despite its name this switches the progress callback on; without it libcurl would never
        // call checkCancel.
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    }
    m_connected = perform(m_folderUrl, false, true, error);
    return m_connected;
}

// The new handle carries none of the options Connect sets, and m_connected is off, so List and Get
// refuse until Connect has run again.
void TFtpClient::Disconnect()
{
    // A fresh handle drops the cached connection.
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL*>(m_curl));
    m_curl = curl_easy_init();
    m_connected = false;
}

// Fetches the folder's listing as lines without their line ends. The lines are emptied first, so a
// failure leaves none behind. Without a connection it returns false and leaves the error text
// alone.
bool TFtpClient::List(QStringList& lines, QString* error)
{
    lines.clear();
    CURL* c = static_cast<CURL*>(m_curl);
    if (!m_connected || !c)
        return false;
    Listing listing;
    listing.Max = MaxListingBytes;
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collectText);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &listing);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, checkCancel);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &m_cancel);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    const bool ok = perform(m_folderUrl, true, true, error);
    // The listing is a local of this call; the handle must not point to it after the return.
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
    if (!ok) {
        // A transfer ended half way leaves the session in an unknown state.
        Disconnect();
        // Replaces the write error perform has just put there, which would not tell that the bound
        // was passed.
        if (listing.TooLong && error)
            *error = Lang3("Die Liste des Servers ist länger als %1 Bytes.",
                           "The server's listing is longer than %1 bytes.",
                           "La liste du serveur dépasse %1 octets.")
                         .arg(MaxListingBytes);
        return false;
    }
    // Latin-1 turns each byte into exactly one character, so the fixed columns FindInListing
    // counts stay in place whatever the file names contain.
    for (const QString& line : QString::fromLatin1(listing.Text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QString l = line;
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (!l.isEmpty())
            lines << l;
    }
    return true;
}

// Downloads one file of the connected folder into target. More than maxBytes ends in Failed, a
// progress function answering false in Cancelled, which sets no error text. After a failed or
// cancelled transfer the client is disconnected.
TFtpClient::Transfer TFtpClient::Get(const QString& fileName, const QString& target, qint64 maxBytes,
                                     const std::function<bool(qint64)>& progress, QString* error)
{
    CURL* c = static_cast<CURL*>(m_curl);
    if (!m_connected || !c)
        return Transfer::Failed;
    // Characters with a meaning in an address are encoded, a blank as %20 for example. The text
    // belongs to libcurl and is released with curl_free.
    char* escaped = curl_easy_escape(c, fileName.toUtf8().constData(), 0);
    const QString url = m_folderUrl + QString::fromUtf8(escaped);
    curl_free(escaped);

    Download d;
    d.Progress = &progress;
    d.Cancel = &m_cancel;
    d.Max = maxBytes;
    QString reason;
    // Together these tell where it failed: not opened means the target could not be opened for
    // writing, opened but not transferred means the transfer broke off, and both set with a
    // failing result means the file could not be completed.
    bool opened = false;
    bool transferred = false;
    int failure = 0;
    const bool written = WriteWholeFile(target, [&](QSaveFile& file) {
        opened = true;
        d.File = &file;
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeFile);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &d);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, reportProgress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &d);
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        transferred = perform(url, true, false, &reason);
        // Puts the resting callbacks back while d still exists, so that nothing on the handle
        // points to it once Get has returned.
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, checkCancel);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &m_cancel);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
        return transferred;
    }, &failure);
    if (opened && !transferred) {
        // An aborted transfer leaves the session in an unknown state.
        Disconnect();
        if (d.Aborted)
            return Transfer::Cancelled;
        // A refused write and an overlong file both look like the same write error to libcurl, so
        // the flags are asked before its text is used.
        if (error)
            *error = d.WriteFailed ? FileErrorText(d.WriteError, {}, QIODevice::WriteOnly)
                     : d.TooLong   ? Lang3("Der Server sendet mehr als die %1 Bytes, die seine Liste nennt.",
                                           "The server sends more than the %1 bytes its listing names.",
                                           "Le serveur envoie plus que les %1 octets indiqués par sa liste.")
                                       .arg(maxBytes)
                                   : reason;
        return Transfer::Failed;
    }
    if (!written) {
        if (error)
            *error = WriteFailureText(target, failure);
        return Transfer::Failed;
    }
    return Transfer::Done;
}

// ================================================================ listing job

TListingJob::TListingJob(TFtpClient& ftp, const TUpdateServer& server, QString folder, bool list,
                         QObject* parent)
    : QObject(parent), m_ftp(ftp), m_server(server), m_folder(std::move(folder)), m_list(list)
{
}

// Ends a job at any point: the cancel flag makes the worker's transfer abort at its next progress
// call, and the wait blocks until the thread is done. The client is only referenced and has to
// outlive the job.
TListingJob::~TListingJob()
{
    if (!m_thread)
        return;
    // This also happens when the thread has long finished, so the flag stays set on the client
    // until the next Uncancel.
    m_ftp.Cancel();
    m_thread->wait();
    // The worker's last step takes the result lock: taking it here orders
    // all it did with the connection before what its owner does next.
    { const std::lock_guard lock(m_resultLock); }
    delete m_thread;
}

// Runs the job once; the thread pointer is kept, so a second call does nothing. While the worker
// runs, the connection is the worker's, and the owner should touch only the cancel flag.
void TListingJob::Start()
{
    if (m_thread)
        return;
    // perform turns every transfer away while the flag is set, so one left by an earlier job must
    // go before the worker starts.
    m_ftp.Uncancel();
    m_thread = QThread::create([this] {
        Result r;
        // A client still connected from an earlier job is used as it is, which saves the login.
        if (!m_ftp.Connected())
            r.Connected = m_ftp.Connect(m_server, m_folder, &r.ConnectError);
        else
            r.Connected = true;
        if (r.Connected && m_list)
            m_ftp.List(r.Lines, nullptr);  // a failing listing finds nothing
        r.Cancelled = m_ftp.Cancelled();
        // Held to the end of the worker's function, so that Outcome sees either the empty result
        // or the whole one.
        const std::lock_guard lock(m_resultLock);
        m_result = std::move(r);
    });
    // Finished comes in this object's thread, after the worker's last step.
    connect(m_thread, &QThread::finished, this, &TListingJob::Finished);
    m_thread->start();
}

// Returns a copy taken under the lock. Before the worker has stored its result this is a default
// one, so it is meant to be read after Finished.
TListingJob::Result TListingJob::Outcome() const
{
    const std::lock_guard lock(m_resultLock);
    return m_result;
}

bool TListingJob::Running() const
{
    return m_thread && !m_thread->isFinished();
}

// ================================================================ TIUpdater

namespace {

QString unknown()
{
    return QStringLiteral("???");
}

// The desktop's short date format, as every date the program shows.
QString shortDate(const QDate& date)
{
    return DesktopDateText(date);
}

QString updateCaption()
{
    return Lang3("Update", "Update", "Mise à jour");
}

} // namespace

// Builds the dialog and its connections but contacts no server. The download goes to the folder
// that is current at this moment under the listed file name, unless these fields are changed
// before the download.
TIUpdater::TIUpdater(const TUpdateServer& server, const QString& programFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      UpdateFileName(QString::fromLatin1(kUpdateFileName)), DownloadFolder(QDir::currentPath()), m_server(server)
{
    setObjectName(QStringLiteral("IUpdater"));
    // The program's age is the time its file was last changed. For a file that does not exist the
    // time is invalid, and the label keeps its question marks.
    m_programDate = QFileInfo(programFile).lastModified();

    auto* info = new QWidget;
    info->setObjectName(QStringLiteral("InfoPanel"));
    info->setAutoFillBackground(true);
    QPalette black = info->palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    info->setPalette(black);
    auto* grid = new QGridLayout(info);
    const auto label = [&](const char* name, int row, int column) {
        auto* l = new QLabel(unknown());
        l->setObjectName(QLatin1String(name));
        grid->addWidget(l, row, column);
        return l;
    };
    L_Programm = label("L_Programm", 0, 0);
    L_ProgrammDatum = label("L_ProgrammDatum", 0, 1);
    L_Update = label("L_Update", 1, 0);
    L_UpdateDatum = label("L_UpdateDatum", 1, 1);
    L_Groesse = label("L_Groesse", 2, 0);
    L_UpdateGroesse = label("L_UpdateGroesse", 2, 1);
    L_Status = new QLabel;
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Status->setAlignment(Qt::AlignCenter);
    grid->addWidget(L_Status, 3, 0, 1, 2);
    L_ProgrammDatum->setText(m_programDate.isValid() ? shortDate(m_programDate.date()) : unknown());

    B_SucheUpdates = new QPushButton;
    B_SucheUpdates->setObjectName(QStringLiteral("B_SucheUpdates"));
    B_Download = new QPushButton;
    B_Download->setObjectName(QStringLiteral("B_Download"));
    // Stays off until a search has found the file, because the download needs the size from the
    // listing.
    B_Download->setEnabled(false);
    B_DownloadAbbruch = new QPushButton;
    B_DownloadAbbruch->setObjectName(QStringLiteral("B_DownloadAbbruch"));
    B_DownloadAbbruch->setEnabled(false);
    ProgressBar = new QProgressBar;
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    B_Beenden = new QPushButton;
    B_Beenden->setObjectName(QStringLiteral("B_Beenden"));
    cb_Auto = new QCheckBox;
    cb_Auto->setObjectName(QStringLiteral("cb_Auto"));
    // makeUpdater shows the box and fills it from the option.
    cb_Auto->hide();
    // In a dialog, push buttons otherwise answer the Enter key by themselves.
    for (QPushButton* b : {B_SucheUpdates, B_Download, B_DownloadAbbruch, B_Beenden})
        b->setAutoDefault(false);

    // The widgets were made without a parent; adding them to this layout makes them children of
    // the dialog, which frees them.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(B_SucheUpdates);
    layout->addWidget(B_Download);
    auto* transfer = new QHBoxLayout;
    transfer->addWidget(B_DownloadAbbruch);
    transfer->addWidget(ProgressBar, 1);
    layout->addLayout(transfer);
    layout->addWidget(cb_Auto);
    layout->addWidget(B_Beenden);

    connect(B_SucheUpdates, &QPushButton::clicked, this, [this] { B_SucheUpdatesClick(); });
    connect(B_Download, &QPushButton::clicked, this, [this] { B_DownloadClick(); });
    connect(B_DownloadAbbruch, &QPushButton::clicked, this, [this] { B_DownloadAbbruchClick(); });
    connect(B_Beenden, &QPushButton::clicked, this, [this] { done(2); });
    // Comes last because it sets the texts of widgets that must exist by then.
    TranslateForm();
}

TIUpdater::~TIUpdater() = default;

void TIUpdater::TranslateForm()
{
    setWindowTitle(Lang3("Internet Update", "Internet Update", "Mise à jour Internet"));
    L_Programm->setText(Lang3("Aktuelle Programmversion vom:", "Current version from:", "Version courante du:"));
    L_Update->setText(Lang3("Verfügbares Update vom:", "Available update from:", "Version disponible:"));
    L_Groesse->setText(Lang3("Dateigrösse:", "Filesize:", "Taille du fichier:"));
    B_SucheUpdates->setText(Lang3("&Suche nach verfügbarem Update...", "&Search for update...",
                                  "&Recherche d´une mise à jour..."));
    B_Download->setText(Lang3("&Update starten...", "Start &update...", "&Début de la mise à jour..."));
    B_DownloadAbbruch->setText(Lang3("&Abbrechen", "C&ancel", "&Annuler"));
    B_Beenden->setText(Lang3("&Beenden", "&Close", "&Fermer"));
    cb_Auto->setText(Lang3("Au&tomatisch benachrichtigen", "Au&tomatic notification", "&Information automatique"));
}

namespace {

void showConnectError(const QString& reason)
{
    showMessage(Lang3("Es kann keine Verbindung zum Server aufgebaut werden.", "Can´t connect to the server.",
                      "Can´t connect to the server.") +
                    QStringLiteral("\n\n") + reason,
                Msg::Icon::Error, Msg::OkOnly, QStringLiteral("Update"));
}

// The update file as the listing names it; a box when the line naming it
// cannot be read.
std::optional<TListedUpdate> listedUpdate(const QStringList& lines, const QString& fileName)
{
    // An empty answer has two meanings for the caller: the file is not listed, or its line was
    // unreadable. Only the second has shown a box.
    try {
        return FindInListing(lines, fileName);
    } catch (const ListingError& e) {
        showMessage(Lang3("Der Server nennt die Update-Datei in unlesbarer Form:\n%1",
                          "The server lists the update file in an unreadable form:\n%1",
                          "Le serveur indique le fichier de mise à jour sous une forme illisible :\n%1")
                        .arg(e.Line),
                    Msg::Icon::Error, Msg::OkOnly, updateCaption());
        return std::nullopt;
    }
}

} // namespace

// Runs a listing job while a local event loop keeps the window alive, and returns when the job has
// finished. True means connected and not cancelled; a listing that failed still gives true, with
// no lines.
bool TIUpdater::awaitJob(bool list, QStringList* lines)
{
    TListingJob job(m_ftp, m_server, UpdateFolder(), list);
    QEventLoop loop;
    // Connected before the start. Finished is delivered through this thread's event loop, so it
    // cannot come before exec is running, even if the worker is very quick.
    connect(&job, &TListingJob::Finished, &loop, &QEventLoop::quit);
    m_cancelled = false;
    m_searching = true;
    // The states are remembered because callers differ: a search comes with the close button on, a
    // download has already switched it off and the cancel button on.
    const bool closable = B_Beenden->isEnabled();
    const bool cancellable = B_DownloadAbbruch->isEnabled();
    B_Beenden->setEnabled(false);
    B_DownloadAbbruch->setEnabled(true);
    job.Start();
    loop.exec();
    m_searching = false;
    B_Beenden->setEnabled(closable);
    B_DownloadAbbruch->setEnabled(cancellable);
    const TListingJob::Result result = job.Outcome();
    // The second test catches a cancel clicked after the worker had read the client's flag.
    if (result.Cancelled || m_cancelled)
        return false;
    if (!result.Connected) {
        showConnectError(result.ConnectError);
        return false;
    }
    if (lines)
        *lines = result.Lines;
    return true;
}

bool TIUpdater::Connect()
{
    return awaitJob(false, nullptr);
}

// Changes the remembered date and size only when the file was found. False covers a cancel, a
// failed connection, a file not listed and an unreadable line.
bool TIUpdater::FindUpdate()
{
    QStringList lines;
    if (!awaitJob(true, &lines))
        return false;
    const std::optional<TListedUpdate> found = listedUpdate(lines, UpdateFileName);
    if (!found)
        return false;
    m_updateDate = found->Date;
    m_updateSize = found->Size;
    return true;
}

// The search runs first, as it fills the date compared here. With a program file of 9 April,
// 10:00, an update dated 9 April counts as 0:00 and is not newer; one dated 10 April is.
bool TIUpdater::UpdateAvailable()
{
    // The update's date has no time: it is later only from the next day on.
    return FindUpdate() && QDateTime(m_updateDate, QTime(0, 0)) > m_programDate;
}

void TIUpdater::B_SucheUpdatesClick()
{
    // The search turns the event loop, so both buttons go off first; a second search or a download
    // cannot begin inside it.
    B_SucheUpdates->setEnabled(false);
    B_Download->setEnabled(false);
    // The old finding goes before the search, so a failed one leaves no date or size behind for a
    // download.
    m_updateDate = QDate();
    m_updateSize = 0;
    L_Status->clear();
    const bool found = FindUpdate();
    if (found) {
        L_UpdateDatum->setText(shortDate(m_updateDate));
        // 1048576 bytes are shown as 1024 kB.
        L_UpdateGroesse->setText(QString::number(roundEven(m_updateSize / 1024.0)) + QStringLiteral(" kB"));
        const bool newer = QDateTime(m_updateDate, QTime(0, 0)) > m_programDate;
        QPalette palette = L_Status->palette();
        if (newer) {
            L_Status->setText(Lang3("Aktualisierung empfohlen!", "Update recommended!", "Mise à jour recommandé!"));
            palette.setColor(QPalette::WindowText, QColor(255, 128, 128));
        } else {
            L_Status->setText(Lang3("+++ aktuell +++", "+++ up-to-date +++", "+++ à jour +++"));
            palette.setColor(QPalette::WindowText, QColor(179, 255, 179));
        }
        L_Status->setPalette(palette);
    } else {
        m_updateDate = QDate();
        L_UpdateDatum->setText(unknown());
        L_UpdateGroesse->setText(unknown());
    }
    // Found means listed, not newer: a file of the same age or older can be downloaded too.
    B_Download->setEnabled(found);
    B_SucheUpdates->setEnabled(true);
}

// Downloads the file found by the last search. The transfer runs in this thread, so the window
// lives only through the events its progress function processes.
void TIUpdater::B_DownloadClick()
{
    m_cancelled = false;
    // The job of the search before this left the client's cancel flag set when it was destroyed;
    // with it the transfer would end before it began.
    m_ftp.Uncancel();
    B_SucheUpdates->setEnabled(false);
    B_Download->setEnabled(false);
    B_Beenden->setEnabled(false);
    B_DownloadAbbruch->setEnabled(true);
    // Used on each way out. The download button comes on again after a failure too, since the size
    // found by the search is still there for another try.
    const auto finish = [this] {
        m_cancelled = false;
        m_transferring = false;
        B_SucheUpdates->setEnabled(true);
        B_Download->setEnabled(true);
        B_Beenden->setEnabled(true);
        B_DownloadAbbruch->setEnabled(false);
    };
    if (!m_ftp.Connected() && !Connect()) {
        finish();
        return;
    }
    // The bar counts in int, so a file of 3000000000 bytes gets the range 0 to 2147483647; the
    // value set during the transfer is cut off at the same maximum.
    ProgressBar->setRange(0, int(std::min<qint64>(m_updateSize, std::numeric_limits<int>::max())));
    ProgressBar->setValue(0);
    const QString target = QDir(DownloadFolder).absoluteFilePath(UpdateFileName);
    QString reason;
    m_transferring = true;
    const TFtpClient::Transfer result = m_ftp.Get(
        UpdateFileName, target, m_updateSize,
        [this](qint64 received) {
            ProgressBar->setValue(int(std::min<qint64>(received, ProgressBar->maximum())));
            // Lets a click on the cancel button, Escape or a close request be handled during the
            // transfer. They set m_cancelled, which the next line turns into the answer that
            // aborts it.
            QApplication::processEvents();
            return !m_cancelled;
        },
        &reason);
    // A cancelled transfer shows no box: the cancel button has already set the bar back to 0.
    if (result == TFtpClient::Transfer::Done) {
        m_downloaded = target;
        ProgressBar->setValue(ProgressBar->maximum());
        showMessage(Lang3("Das Update wurde gespeichert:\n%1\n\nBeenden Sie das Programm, bevor Sie es installieren.",
                          "The update was saved:\n%1\n\nClose the program before you install it.",
                          "La mise à jour a été enregistrée :\n%1\n\nFermez le programme avant de l´installer.")
                        .arg(QDir::toNativeSeparators(target)),
                    Msg::Icon::Information, Msg::OkOnly, updateCaption());
    } else if (result == TFtpClient::Transfer::Failed) {
        ProgressBar->setValue(0);
        showMessage(Lang3("Das Update kann nicht geladen werden.", "The update cannot be downloaded.",
                          "La mise à jour ne peut pas être téléchargée.") +
                        QStringLiteral("\n\n") + reason,
                    Msg::Icon::Error, Msg::OkOnly, updateCaption());
    }
    finish();
}

// Only asks for the end; the search or transfer returns later by itself. A search needs the
// client's flag, which the worker thread reads, while a transfer sees m_cancelled in its progress
// function.
void TIUpdater::B_DownloadAbbruchClick()
{
    m_cancelled = true;
    if (m_searching)
        m_ftp.Cancel();
    ProgressBar->setValue(0);
}

void TIUpdater::reject()
{
    // Escape answers the cancel button while a search or transfer runs.
    if (Busy()) {
        B_DownloadAbbruchClick();
        return;
    }
    // The same result code as the close button gives.
    done(2);
}

void TIUpdater::closeEvent(QCloseEvent* event)
{
    // No closing in the middle of a search or transfer: cancel it first.
    if (Busy()) {
        B_DownloadAbbruchClick();
        // The window stays open; it has to be closed again once the search or transfer has ended.
        event->ignore();
        return;
    }
    m_ftp.Disconnect();
    QDialog::closeEvent(event);
}

// ================================================================ the commands

namespace {

// Copies the dialog's check box into the option when the dialog is done.
void runDialog(TIUpdater& updater, TMainSettings& settings)
{
    updater.exec();
    settings.Options().UpdateInfo = updater.cb_Auto->isChecked();
}

// Makes a dialog with the automatic check box on view. The settings must have a file, which the
// commands below test before they come here.
std::unique_ptr<TIUpdater> makeUpdater(TMainSettings& settings, const QString& programFile, QWidget* parent)
{
    auto updater = std::make_unique<TIUpdater>(ReadUpdateServer(*settings.File()), programFile, parent);
    updater->cb_Auto->show();
    updater->cb_Auto->setChecked(settings.Options().UpdateInfo);
    return updater;
}

// The check after start: the listing comes in a thread of its own; the
// dialog opens when it names a newer update.
class TStartUpdateCheck : public QObject {
public:
    // Starts the listing at once. The settings are kept by reference and must outlive the check;
    // their file must exist.
    TStartUpdateCheck(TMainSettings& settings, const QString& programFile, QWidget* parent)
        : QObject(parent), m_settings(settings), m_programFile(programFile), m_parent(parent),
          m_job(m_ftp, ReadUpdateServer(*settings.File()), UpdateFolder(), true)
    {
        setObjectName(QLatin1String(kObjectName));
        connect(&m_job, &TListingJob::Finished, this, [this] { finished(); });
        m_job.Start();
    }
    // Until the answer of the server was dealt with.
    bool Running() const { return !m_done; }
    // True while finished runs, including the time its message box or the dialog is open.
    bool Answering() const { return m_answering; }

    static constexpr char kObjectName[] = "UpdateCheckAtStart";

private:
    void finished()
    {
        m_answering = true;
        // Runs on every return below. The object is deleted only later, because this code is
        // called from a signal of its own member m_job.
        const auto done = qScopeGuard([this] {
            m_answering = false;
            m_done = true;
            deleteLater();
        });
        const TListingJob::Result result = m_job.Outcome();
        if (result.Cancelled)
            return;
        if (!result.Connected) {
            showConnectError(result.ConnectError);
            return;
        }
        const std::optional<TListedUpdate> found = listedUpdate(result.Lines, QString::fromLatin1(kUpdateFileName));
        // The update's date has no time: it is later only from the next day on.
        if (!found || QDateTime(found->Date, QTime(0, 0)) <= QFileInfo(m_programFile).lastModified())
            return;
        const std::unique_ptr<TIUpdater> updater = makeUpdater(m_settings, m_programFile, m_parent);
        // The dialog has a client of its own, so it connects and lists again. This happens before
        // the dialog is shown, which then opens with its labels filled.
        updater->B_SucheUpdatesClick();
        runDialog(*updater, m_settings);
    }

    TMainSettings& m_settings;
    QString m_programFile;
    QWidget* m_parent;
    TFtpClient m_ftp;
    // Declared after m_ftp and so destroyed before it: the job's destructor still cancels the
    // client and waits for the worker that uses it.
    TListingJob m_job;
    bool m_answering = false;
    bool m_done = false;
};

// The class has no meta-object of its own that a search by type could use, so the cast rests on
// the name alone; no other direct child of the window may carry it.
TStartUpdateCheck* startCheckOf(const QWidget* parent)
{
    // Only the check has this name among the window's children.
    return parent ? static_cast<TStartUpdateCheck*>(parent->findChild<QObject*>(
                        QLatin1String(TStartUpdateCheck::kObjectName), Qt::FindDirectChildrenOnly))
                  : nullptr;
}

} // namespace

// Opens the dialog without searching; that waits for the user's click. Without a settings file
// nothing opens.
void ShowUpdateDialog(TMainSettings& settings, const QString& programFile, QWidget* parent)
{
    if (!settings.File())
        return;
    const std::unique_ptr<TIUpdater> updater = makeUpdater(settings, programFile, parent);
    runDialog(*updater, settings);
}

// Returns at once and leaves the answer to the event loop. A second call while the window still
// has a check does nothing.
void CheckForUpdateAtStart(TMainSettings& settings, const QString& programFile, QWidget* parent)
{
    if (!settings.File() || startCheckOf(parent))
        return;
    // Nobody keeps the pointer: the parent owns the check, which also deletes itself after its
    // answer.
    new TStartUpdateCheck(settings, programFile, parent);
}

bool UpdateCheckAtStartRunning(const QWidget* parent)
{
    const TStartUpdateCheck* check = startCheckOf(parent);
    return check && check->Running();
}

// An answering check is left alone because its finished function is still on the call stack and
// would return into a deleted object.
void EndUpdateCheckAtStart(QWidget* parent)
{
    // Deleting it cancels the listing and waits for its thread; one whose
    // dialog is open goes when the dialog closes.
    if (TStartUpdateCheck* check = startCheckOf(parent); check && !check->Answering())
        delete check;
}
