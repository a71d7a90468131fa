/*
 * Holds one process-wide call log and one table of scripted answers, shared by the loaded fakes
 * and the tests. Calls enter the log through qx_fake_vendor_call, and results leave the table
 * through qx_fake_vendor_answer, both found by their C names. VendorFolder brackets a test: it
 * points the bindings at its temporary folder and empties log and table at the start, then unloads
 * the bindings and empties both again at the end.
 */
#include "VendorTestSupport.h"

#include "hardware/usb_daq/vendor_libraries/VendorLibrary.h"

#include <QFile>
#include <QHash>

#include <deque>

namespace {

struct Script {
    std::deque<long long> queued;
    bool fixed = false;
    long long value = 0;
};

// Never destroyed: a fake that is still loaded at the end of the process
// reports its unloading after the test program's objects are gone.
struct Log {
    QStringList calls;
    QHash<QString, Script> script;
};

Log& log()
{
    static Log* l = new Log;
    return *l;
}

QString key(const QString& fake, const QString& entry)
{
    return fake + QLatin1Char(' ') + entry;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void qx_fake_vendor_call(const char* library, const char* entry,
                                                                           const long long* arguments, int count)
{
    QString line = QString::fromLatin1(library) + QLatin1Char(' ') + QString::fromLatin1(entry);
    for (int i = 0; i < count; ++i)
        line += QLatin1Char(' ') + QString::number(arguments[i]);
    log().calls << line;
}

// Returns 1 with *value set, or 0 with *value untouched when nothing is scripted or the queue has
// run dry without a fixed answer.
extern "C" __attribute__((visibility("default"))) int qx_fake_vendor_answer(const char* library, const char* entry,
                                                                            long long* value)
{
    auto it = log().script.find(key(QString::fromLatin1(library), QString::fromLatin1(entry)));
    if (it == log().script.end())
        return 0;
    if (!it->queued.empty()) {
        *value = it->queued.front();
        it->queued.pop_front();
        return 1;
    }
    if (!it->fixed)
        return 0;
    *value = it->value;
    return 1;
}

namespace FakeVendor {

QStringList Calls()
{
    return log().calls;
}

QStringList CallsOf(const QString& fake)
{
    QStringList calls;
    // The trailing space keeps "k8055d" from also matching the calls of "k8055d_full".
    const QString prefix = fake + QLatin1Char(' ');
    for (const QString& call : log().calls)
        if (call.startsWith(prefix))
            calls << call.mid(prefix.size());
    return calls;
}

void Clear()
{
    log().calls.clear();
    log().script.clear();
}

void Answer(const QString& fake, const QString& entry, long long value)
{
    // Answers still queued for the entry stay and are used up first.
    Script& s = log().script[key(fake, entry)];
    s.fixed = true;
    s.value = value;
}

void Queue(const QString& fake, const QString& entry, std::initializer_list<long long> values)
{
    Script& s = log().script[key(fake, entry)];
    s.queued.insert(s.queued.end(), values.begin(), values.end());
}

void Forget(const QString& fake, const QString& entry)
{
    log().script.remove(key(fake, entry));
}

} // namespace FakeVendor

QString FakeVendorFile(const QString& fake)
{
    return QStringLiteral(QX_FAKE_VENDOR_DIR "/") + fake + QStringLiteral(".so");
}

VendorFolder::VendorFolder()
{
    SetVendorLibraryFolder(m_dir.path());
    FakeVendor::Clear();
}

VendorFolder::~VendorFolder()
{
    // Unloading comes before the final Clear, so calls logged while unloading do not reach the
    // next test. m_dir is removed only after this body.
    for (TVendorBinding* binding : VendorBindings())
        binding->Unload();
    SetVendorLibraryFolder(QString());
    FakeVendor::Clear();
}

void VendorFolder::Install(const QString& fake, const QString& linuxName) const
{
    const QString target = Path() + linuxName;
    // QFile::copy does not overwrite, so an earlier fake of that name has to go first.
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(FakeVendorFile(fake), target)) << qPrintable(FakeVendorFile(fake));
}

QString VendorFolder::Path() const
{
    return m_dir.path() + QLatin1Char('/');
}
