#include "tests/workbench/LibraryFixture.h"

#include "core/ClassRegistry.h"
#include "core/FrontPanelSeam.h"
#include "core/Makro.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "tools/make_library/LibraryContent.h"

#include <QApplication>

void LibraryWindowTest::SetUp()
{
    RegisterLibraryClasses();
    QString error;
    ASSERT_TRUE(MakeLibrary(exe.file(QStringLiteral("QXE_BIBO")), &error)) << error.toStdString();
}

std::unique_ptr<TForm1> LibraryWindowTest::startWithLibrary()
{
    auto form = start();
    QApplication::setActiveWindow(form.get());
    return form;
}

void LibraryWindowTest::writeMacroFile(const QString& path, const QStringList& pinLabels)
{
    TPlatine board;
    for (const QString& label : pinLabels) {
        auto pin = std::make_unique<TBTPin>();
        pin->SetLabel(label);
        board.Insert(std::move(pin));
    }
    board.InsertObject(BoardObjectClasses().Create(QStringLiteral("TBTAnd")));
    ByteStream stream(true);
    StreamWriter w(stream);
    const QByteArray header = ProjectFileHeader();
    w.writeRaw(header.constData(), header.size());
    board.WriteObjects(stream, w, false);
    TDesignStandIn design;
    design.SaveDecorations(w);
    ASSERT_TRUE(writeTestFile(path, stream.data()));
}
