/*
 * Keeps one unowned presenter pointer; a later Install replaces it, nullptr removes it.
 */
#include "components/digital/FormsSeam.h"

namespace {
DigitalFormsPresenter* g_presenter = nullptr;
}

void DigitalFormsPresenter::Install(DigitalFormsPresenter* presenter)
{
    g_presenter = presenter;
}

DigitalFormsPresenter* DigitalFormsPresenter::Installed()
{
    return g_presenter;
}
