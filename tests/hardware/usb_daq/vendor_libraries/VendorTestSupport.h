#pragma once
// Fake makers' libraries for the tests of the bindings and their drivers.
//
// CMake builds each fake (fakes/, qx_fake_vendor_library in CMakeLists.txt)
// as <name>.so in QX_FAKE_VENDOR_DIR. A test puts a fake into a folder of
// its own under the Linux name a binding looks for (VendorFolder::Install)
// and the binding loads it from there. Every call of a fake is logged here
// as "name Entry arg arg ..." (FakeVendor::Calls), and its results come from
// the test's script (FakeVendor::Answer, FakeVendor::Queue).

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace FakeVendor {

// Every call since the last Clear, in order: "k8055d OpenDevice 2".
QStringList Calls();
// The calls of one fake, without its name: "OpenDevice 2".
QStringList CallsOf(const QString& fake);
// Empties the log and the script.
void Clear();
// The answer of "entry" (or of the out-argument "entry.n") of a fake from
// now on.
void Answer(const QString& fake, const QString& entry, long long value);
// Answers given once each, in order, before the fixed answer.
void Queue(const QString& fake, const QString& entry, std::initializer_list<long long> values);
// Drops the answers of an entry: the fake answers its own default again
// (out-arguments are left unset).
void Forget(const QString& fake, const QString& entry);

}  // namespace FakeVendor

// The full path of a built fake ("k8055d_full" -> .../k8055d_full.so).
QString FakeVendorFile(const QString& fake);

// A temporary folder that every binding looks in (SetVendorLibraryFolder)
// for as long as the object lives; the log and the script start empty, and
// every binding is unloaded at the end so the next test starts cold.
class VendorFolder {
public:
    VendorFolder();
    ~VendorFolder();
    VendorFolder(const VendorFolder&) = delete;
    VendorFolder& operator=(const VendorFolder&) = delete;

    // Copies the built fake into the folder as linuxName ("libk8055.so").
    void Install(const QString& fake, const QString& linuxName) const;
    QString Path() const;

private:
    QTemporaryDir m_dir;
};
