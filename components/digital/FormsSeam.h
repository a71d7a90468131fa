#pragma once
// The two forms of the digital family that are more than rows of the
// generic property dialog: the hex editor of the memories and the program
// dialog of the I2C master. The components fill a request and hand it to the
// installed presenter (the widget library components/digital/forms, installed
// by the program at start-up); without one, editing answers Cancel
// (make_library, headless tools and tests), as the generic dialog does.

#include <QString>

#include <cstdint>
#include <vector>

// What the hex editor shows and edits. On OK the presenter leaves the
// user's choices in the request; on Cancel the request is ignored.
struct MemoryEditRequest {
    static constexpr int kBufferSize = 65536;

    QString Caption;          // the component's name
    int HelpContext = 0;
    int AddressBits = 10;     // 8..16: the size is 2 to that power
    bool SizeEditable = true; // not during a run, not in a compiled program
    bool AutoLoad = false;
    QString FileName;
    int DisplayMode = 0;      // 0 hexadecimal, 1 binary, 2 decimal
    bool RuntimeEdit = false;
    bool RuntimeEditVisible = true;
    std::vector<std::uint8_t> Bytes = std::vector<std::uint8_t>(kBufferSize, 0);
};

// What the I2C program dialog shows and edits.
struct I2CProgramRequest {
    int HelpContext = 0;
    std::vector<int> Program;  // command codes 0..10
    bool InternalClock = true;
    int Loops = 1;             // 1..100000
};

class DigitalFormsPresenter {
public:
    virtual ~DigitalFormsPresenter() = default;
    // Each returns mrOk or mrCancel (core/PropertyDlg.h).
    virtual int EditMemory(MemoryEditRequest& request) = 0;
    virtual int EditI2CProgram(I2CProgramRequest& request) = 0;

    // nullptr: none (editing answers Cancel). The caller keeps ownership.
    static void Install(DigitalFormsPresenter* presenter);
    static DigitalFormsPresenter* Installed();
};
