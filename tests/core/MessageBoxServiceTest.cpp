// Message boxes are wide enough for their titles.

#include "core/ui/MessageBoxService.h"

#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

TEST(MessageBoxServiceTest, BoxIsWideEnoughForItsTitle)
{
    for (const char* caption : {"serielle Schnittstelle", "Interface série - Recevoir valeur",
                                "Velleman K8055 (USB) - Ausgänge und Zähler"}) {
        QMessageBox box;
        box.setWindowTitle(QString::fromUtf8(caption));
        box.setText(QStringLiteral("OK?"));
        FitTitle(box);
        box.show();
        QApplication::processEvents();
        EXPECT_GE(box.width(), MessageTitleWidth(box.windowTitle())) << caption;
        box.hide();
    }
}

}  // namespace
