// The product of this plug-in file.
#include <new>

#include "framework/core/ProductFactory.h"
#include "products/Morvane/Morvane.h"

IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Morvane(hostContext); }
