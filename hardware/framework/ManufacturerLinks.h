#pragma once
// The manufacturer window: up to three web links per interface class, kept
// in the links file (LinksIniFile, Settings/HardwareLinks.ini: one section
// per interface class name, keys "Link1" to "Link3"). The window lists the
// links for editing and opens them in the desktop's browser
// (Processes().OpenWithDesktop); only http and https addresses are opened.
// On show it opens the first link that is not empty.

#include <QString>

#include <array>

class TIOBauteil;
class TIOInterface;

struct TManufacturerInfo {
    static constexpr int kLinks = 3;

    // The window's caption: the interface's name (a first carriage return
    // is shown as a blank).
    QString Caption;
    // The edit fields "Link1" to "Link3".
    std::array<QString, kLinks> Links;

    // The caption as the window shows it.
    QString ShownCaption() const;
    // The first link that is not empty (empty when all are).
    QString FirstLink() const;
    // What the window does when it is shown: opens FirstLink().
    void Shown() const;
    // The button of link i (0..2): opens that link.
    bool OpenLink(int i) const;
};

// Hands the address to the desktop's browser when it is an http or https
// address (blanks around it ignored); false, opening nothing, for anything
// else, and when no browser could be started.
bool OpenManufacturerLink(const QString& link);

// The window (hardware/framework/forms), installed by the program; without
// one the information is not shown and nothing is stored.
class ManufacturerPresenter {
public:
    virtual ~ManufacturerPresenter() = default;
    // Shows the window modally; the user's edits stay in the info. Closing
    // the window answers mrOk.
    virtual int ShowManufacturer(TManufacturerInfo& info) = 0;

    // nullptr: none. The caller keeps ownership.
    static void Install(ManufacturerPresenter* presenter);
    static ManufacturerPresenter* Installed();
};

// Reads the links of the interface class from the links file (all empty
// without the file), shows the window captioned with the interface's name
// and, unless it answered Cancel, writes the three links back (nothing
// without the file; a failed write is ignored).
void ShowManufacturerInfo(const QString& interfaceClass, const QString& interfaceName);
void ShowManufacturerInfo(TIOInterface& iface);
// The interface of a hardware component (the library strip's information
// box, the component popup); nothing for any other component.
void ShowManufacturerInfo(TIOBauteil& component);
