#include "platform/Locale.h"

int main(int, char**)
{
    Platform::ForceNumericLocale();
    return 0;
}
