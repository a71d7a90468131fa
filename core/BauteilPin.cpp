#include "core/BauteilPin.h"

#include "core/Helpers.h"

#include <algorithm>
#include <cmath>

void TBauteilPin::SetName(const QString& name)
{
    m_name = name.left(kMaxPinNameLength);
    m_text = m_name.startsWith(QLatin1Char('$'));
}

void TBauteilPin::SetString(const QString& text)
{
    // Text outputs are written in every step, mostly with the text they
    // already hold, whose number is already the value (the empty text's is
    // the 0 a new pin starts with).
    if (text == StringValue)
        return;
    StringValue = text;
    Value = TextToNumber(text);
}

// ============================================================ wired nets

namespace {

// Up to this many outputs a write adds every drive afresh.
constexpr int kExactUpTo = 8;

} // namespace

void TWiredNet::Join(std::initializer_list<TBauteilPin*> outputs)
{
    Join(std::vector<TBauteilPin*>(outputs));
}

void TWiredNet::Join(std::vector<TBauteilPin*> outputs)
{
    auto net = std::make_shared<TWiredNet>();
    net->m_outputs = std::move(outputs);
    for (TBauteilPin* p : net->m_outputs)
        p->Wired = net;
    net->recount();
}

void TWiredNet::recount()
{
    m_sum = 0.0L;
    m_high = 0;
    for (const TBauteilPin* q : m_outputs) {
        m_sum += q->Drive;
        m_high += q->Drive > kThreshold;
    }
    m_sinceExact = 0;
}

void TWiredNet::drive(TBauteilPin& output, Extended v)
{
    const Extended old = output.Drive;
    output.Drive = v;
    if (Size() <= kExactUpTo) {
        recount();
        return;
    }
    m_high += int(v > kThreshold) - int(old > kThreshold);
    m_sum += v - old;
    if (++m_sinceExact >= Size() || !std::isfinite(m_sum) || !std::isfinite(old))
        recount();
}

Extended TWiredNet::WriteSum(TBauteilPin& output, Extended v)
{
    drive(output, v);
    return m_sum;
}

Extended TWiredNet::WriteAny(TBauteilPin& output, Extended v)
{
    drive(output, v);
    return m_high > 0 ? kHigh : kLow;
}

void TWiredNet::Publish(Extended v)
{
    if (m_shared && !m_outputs.empty()) {
        m_outputs.front()->Value = v;
        return;
    }
    for (TBauteilPin* q : m_outputs)
        q->Value = v;
}

void TWiredNet::Remove(const TBauteilPin* output)
{
    const auto it = std::find(m_outputs.begin(), m_outputs.end(), output);
    if (it == m_outputs.end())
        return;
    // The others keep their values where they are: they share no place
    // with the one that goes any more.
    m_outputs.erase(it);
    m_shared = false;
    recount();
}
