#include "ispy/ISpyField.h"

namespace
{
ISpyField* currentField = nullptr;
}

ISpyField::ISpyField()
{
    currentField = this;
}

ISpyField::~ISpyField()
{
    if (currentField == this)
        currentField = nullptr;
}

ISpyField* ISpyField::Current()
{
    return currentField;
}
