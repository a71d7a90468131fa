/*
 * Loads an interface class's web links from the settings, lets an installed presenter show and
 * edit them, and stores them again unless the user cancels. The overloads for an interface and a
 * component narrow their argument down to a class name and a caption, then join the same path.
 * Links reach the desktop through OpenManufacturerLink, which checks them first.
 */
#include "hardware/framework/ManufacturerLinks.h"

#include "core/AppServices.h"
#include "core/HardwareSeam.h"
#include "core/Helpers.h"
#include "core/Iobt.h"
#include "core/ComponentServices.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/PropertyDlg.h"
#include "hardware/framework/IOInterface.h"

#include <QUrl>

namespace {

ManufacturerPresenter* g_manufacturerPresenter = nullptr;

QString linkKey(int i)
{
    // Keys count from 1 while the array counts from 0: index 0 gives "Link1".
    return QStringLiteral("Link%1").arg(i + 1);
}

} // namespace

QString TManufacturerInfo::ShownCaption() const
{
    return TextOnOneLine(Caption);
}

QString TManufacturerInfo::FirstLink() const
{
    for (const QString& link : Links)
        if (!link.isEmpty())
            return link;
    return {};
}

void TManufacturerInfo::Shown() const
{
    const QString first = FirstLink();
    if (!first.isEmpty())
        OpenManufacturerLink(first);
}

bool TManufacturerInfo::OpenLink(int i) const
{
    return i >= 0 && i < kLinks && OpenManufacturerLink(Links[size_t(i)]);
}

bool OpenManufacturerLink(const QString& link)
{
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A bare host name without a scheme parses as a relative path: valid for QUrl, but with an
    // empty host, so it is refused.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return Processes().OpenWithDesktop(url.toString());
}

void ManufacturerPresenter::Install(ManufacturerPresenter* presenter)
{
    g_manufacturerPresenter = presenter;
}

ManufacturerPresenter* ManufacturerPresenter::Installed()
{
    return g_manufacturerPresenter;
}

void ShowManufacturerInfo(const QString& interfaceClass, const QString& interfaceName)
{
    TManufacturerInfo info;
    info.Caption = interfaceName;
    if (LinksIniFile)
        for (int i = 0; i < TManufacturerInfo::kLinks; ++i)
            info.Links[size_t(i)] = LinksIniFile->readString(interfaceClass, linkKey(i));
    if (!g_manufacturerPresenter)
        return;
    // The presenter edits info in place, so what is written back below is the edited set, empty
    // links included.
    if (g_manufacturerPresenter->ShowManufacturer(info) == mrCancel || !LinksIniFile)
        return;
    for (int i = 0; i < TManufacturerInfo::kLinks; ++i)
        LinksIniFile->writeString(interfaceClass, linkKey(i), info.Links[size_t(i)]);
    QString error;
    if (!LinksIniFile->save(&error))
        showError(error);
}

void ShowManufacturerInfo(TIOInterface& iface)
{
    ShowManufacturerInfo(iface.ClassName(), iface.Name);
}

void ShowManufacturerInfo(TIOBauteil& component)
{
    auto* host = dynamic_cast<THardwareHost*>(&component);
    // A failed cast and a host without an interface both end as null here, and nothing is shown.
    if (TIOInterface* iface = host ? host->Interface() : nullptr)
        ShowManufacturerInfo(*iface);
}
