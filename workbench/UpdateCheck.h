#pragma once
// The internet update check: TIUpdater asks an FTP server, in one folder per
// language, whether a newer update file exists than the running program,
// and downloads it on request. The downloaded file is saved and the user is
// told where; the program never runs it.
//
// The server is a setting of the main settings file, section "UPDATE":
// "Server" (an ftp:// address, with a port when it is not 21), and
// optionally "User" and "Password" (anonymous login without them). The
// program has no built-in server or account.

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>

class IniFile;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

struct TUpdateServer {
    QString Url;
    QString User;
    QString Password;
};
TUpdateServer ReadUpdateServer(const IniFile& settings);

// The name of the update file on the server.
inline constexpr char kUpdateFileName[] = "Quendrix40(Update).exe";
// "UPDATE_DE", "UPDATE_UK" or "UPDATE_FR" by the current language.
QString UpdateFolder();

// The update file as the folder listing names it.
struct TListedUpdate {
    QDate Date;
    qint64 Size = 0;
};
// A listing line that names the file but whose date or size is no number.
class ListingError : public std::runtime_error {
public:
    explicit ListingError(const QString& line) : std::runtime_error(line.toStdString()), Line(line) {}
    QString Line;
};
// The first line of the detailed listing that names the file (letter case
// ignored). Lines have the layout MM-DD-YY, time, size, name: the date is
// characters 1-8 (the year 2000 + YY), the size the part before the name
// from its 25th character on. None when no line names the file.
std::optional<TListedUpdate> FindInListing(const QStringList& lines, const QString& fileName);

// An FTP session (libcurl) on one folder of a server. One thread at a time
// uses it; Cancel may come from any thread.
class TFtpClient {
public:
    TFtpClient();
    ~TFtpClient();
    TFtpClient(const TFtpClient&) = delete;
    TFtpClient& operator=(const TFtpClient&) = delete;

    // Connection time-out and the wait for each answer of the server.
    int TimeoutMs = 15000;
    // The whole of a connection or a listing.
    int TotalTimeoutMs = 60000;
    // A transfer slower than this many bytes a second for LowSpeedSeconds
    // is given up.
    long LowSpeedBytes = 100;
    long LowSpeedSeconds = 15;
    // The longest listing taken: a folder of update files lists a few lines.
    qint64 MaxListingBytes = 1024 * 1024;

    // Logs in and changes to the folder; false with the reason.
    bool Connect(const TUpdateServer& server, const QString& folder, QString* error);
    bool Connected() const { return m_connected; }
    void Disconnect();
    // The folder's detailed listing, one entry per line; false (and no
    // lines) when it fails, is too long, too slow or cancelled.
    bool List(QStringList& lines, QString* error);
    // Fetches a file of the folder into `target` (written under a temporary
    // name and renamed when complete); more than `maxBytes` fails it.
    // `progress` gets the bytes received so far and returns false to abort.
    enum class Transfer { Done, Cancelled, Failed };
    Transfer Get(const QString& fileName, const QString& target, qint64 maxBytes,
                 const std::function<bool(qint64)>& progress, QString* error);

    // Ends the transfer under way (and every later one) as soon as libcurl
    // looks (at least once a second); from any thread.
    void Cancel() { m_cancel = true; }
    void Uncancel() { m_cancel = false; }
    bool Cancelled() const { return m_cancel; }

private:
    bool perform(const QString& url, bool body, bool bounded, QString* error);
    void* m_curl = nullptr;
    QString m_folderUrl;
    TUpdateServer m_server;
    bool m_connected = false;
    std::atomic<bool> m_cancel{false};
};

// The connection and listing of an update search, made in a thread of its
// own so that no wait of the network holds up the user interface. Finished
// comes in the thread that made the job; deleting the job cancels it and
// waits for its thread (as long as libcurl takes to look, about a second).
class TListingJob : public QObject {
    Q_OBJECT
public:
    // `list`: the folder's listing too, else the connection alone.
    TListingJob(TFtpClient& ftp, const TUpdateServer& server, QString folder, bool list,
                QObject* parent = nullptr);
    ~TListingJob() override;
    void Start();
    void Cancel() { m_ftp.Cancel(); }
    bool Running() const;

    // After Finished: whether it connected (else why not), and the lines
    // of the listing (none when the listing failed).
    struct Result {
        bool Connected = false;
        QString ConnectError;
        QStringList Lines;
        bool Cancelled = false;
    };
    // Handed over from the worker under a lock of this program's own, which
    // thread checkers see (Qt's own locks they may not).
    Result Outcome() const;

signals:
    void Finished();

private:
    TFtpClient& m_ftp;
    TUpdateServer m_server;
    QString m_folder;
    bool m_list;
    QThread* m_thread = nullptr;
    mutable std::mutex m_resultLock;
    Result m_result;
};

// The dialog "Internet Update".
class TIUpdater : public QDialog {
    Q_OBJECT
public:
    // `programFile`: the running program, whose date the update must beat.
    TIUpdater(const TUpdateServer& server, const QString& programFile, QWidget* parent = nullptr);
    ~TIUpdater() override;
    void TranslateForm();

    QString UpdateFileName;
    // Where the download goes: the current working folder.
    QString DownloadFolder;

    QDateTime ProgramDate() const { return m_programDate; }
    QDate UpdateDate() const { return m_updateDate; }
    qint64 UpdateSize() const { return m_updateSize; }
    // The file the last download saved (empty when none).
    QString DownloadedFile() const { return m_downloaded; }

    // Connects and changes to the language's folder; an error box on failure.
    bool Connect();
    // True when the listing names the update file; sets its date and size.
    // The network is asked in a thread of its own while the dialog answers
    // the user: "Abbrechen" and Escape end the search (nothing found then).
    bool FindUpdate();
    // Whether a search or a download is under way.
    bool Busy() const { return m_searching || m_transferring; }
    // FindUpdate and the update is dated later than the program file.
    bool UpdateAvailable();

    void B_SucheUpdatesClick();
    void B_DownloadClick();
    void B_DownloadAbbruchClick();

    QLabel* L_Programm = nullptr;       // "Aktuelle Programmversion vom:"
    QLabel* L_ProgrammDatum = nullptr;
    QLabel* L_Update = nullptr;         // "Verfügbares Update vom:"
    QLabel* L_UpdateDatum = nullptr;
    QLabel* L_Groesse = nullptr;        // "Dateigrösse:"
    QLabel* L_UpdateGroesse = nullptr;
    QLabel* L_Status = nullptr;
    QPushButton* B_SucheUpdates = nullptr;
    QPushButton* B_Download = nullptr;
    QPushButton* B_DownloadAbbruch = nullptr;
    QPushButton* B_Beenden = nullptr;   // modal result 2
    QProgressBar* ProgressBar = nullptr;
    QCheckBox* cb_Auto = nullptr;       // hidden until a caller shows it

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs a job on m_ftp while the dialog answers the user; false when it
    // was cancelled or could not connect (the box says why).
    bool awaitJob(bool list, QStringList* lines);

    TUpdateServer m_server;
    TFtpClient m_ftp;
    QDateTime m_programDate;
    QDate m_updateDate;
    qint64 m_updateSize = 0;
    bool m_cancelled = false;
    bool m_transferring = false;
    bool m_searching = false;
    QString m_downloaded;
};

class TMainSettings;

// Menu "Internet &Update...": the update dialog over the update server the
// settings file names; its check box is the option UpdateInfo. Nothing
// while the settings file is closed.
void ShowUpdateDialog(TMainSettings& settings, const QString& programFile, QWidget* parent);
// The automatic check after start: the same dialog, searching at once, and
// only when an update is available. Returns at once: the server is asked
// in a thread of its own, and the dialog (or the box that the server
// cannot be reached) comes when it answered. The check belongs to
// `parent`; closing it (or deleting it) ends the check.
void CheckForUpdateAtStart(TMainSettings& settings, const QString& programFile, QWidget* parent);
// Whether the check after start still waits for the server (for tests).
bool UpdateCheckAtStartRunning(const QWidget* parent);
// Ends the check after start of `parent` (nothing when there is none).
void EndUpdateCheckAtStart(QWidget* parent);
