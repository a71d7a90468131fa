#pragma once
// An analog block whose one run-time value lives in the state file under a
// key of its own (incrementer "Z", sample and hold "Hold"): simulation
// start sets the value and output 0 to 0; loading reads the value (default
// 0) and, where the class says so, writes it to output 0 at once.

#include "components/analog/AnalogBase.h"

class StoredValueBlock : public AnalogComponent {
public:
    void SimStart() override;
    void SaveState(IniFile& ini, const QString& boardName) override;
    void LoadState(IniFile& ini, const QString& boardName) override;

    Extended Value() const { return m_value; }

protected:
    // key: Latin-1, a literal.
    StoredValueBlock(const char* key, bool loadWritesOutput) : m_key(key), m_loadWritesOutput(loadWritesOutput) {}

    Extended m_value = 0;

private:
    const char* m_key;
    bool m_loadWritesOutput;
};
