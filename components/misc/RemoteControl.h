#pragma once
// TBtSendMessage: remote control of the Velmora signal generator. Whenever
// its input "E" changes, it sends the selected command code (0..53) and the
// input rounded to the nearest integer (halves to even) to the program
// listening on the local socket RemoteSocketName(); values at or beyond
// +-65535 are not sent but still count as the last value. Each message is 8
// bytes: the command code and the value, each a little-endian signed 32-bit
// integer. With no listener, or a listener of another user, the message
// goes nowhere; a send never waits beyond the socket write.

#include "components/common/ComponentKit.h"

#include <QLocalSocket>
#include <QString>
#include <QStringList>

#include <cstdint>

class TBtSendMessage : public KitComponent {
    QX_CLASS(TBtSendMessage)

public:
    static constexpr int kCommands = 54;
    static constexpr int kDefaultCommand = 33;  // Power On/Off

    TBtSendMessage();
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
    QString GetHint() const override;
    void SimStart() override;
    void SimStop() override;
    void Calculate() override;
    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

    int Command() const { return m_command; }
    void SetCommand(int code);

    // The command texts in the current language ("Freq. Links +" ...).
    static QStringList CommandTexts();
    // The local socket of the generator for the current user; a test may
    // set another one (empty: the default again).
    static QString RemoteSocketName();
    static void SetRemoteSocketName(const QString& name);

private:
    void send(std::int32_t value);

    Extended m_lastValue = -30000;
    int m_command = kDefaultCommand;
    QLocalSocket m_socket;
};
