/*
 * Holds the one shared controller factory, constructed on first use.
 */
#include "Core/ControllerFactory.h"

namespace Core
{
TControllerFactory& GetControllerFactory()
{
    static TControllerFactory factory;
    return factory;
}
} // namespace Core
